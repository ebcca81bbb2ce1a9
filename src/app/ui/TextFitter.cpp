#include "app/ui/TextFitter.h"

#include <algorithm>

#include "app/ui/Theme.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tesk::App {
namespace {

/// Sizes are tried in steps this small: finer would not show.
constexpr float kStep = 2.0f;
/// Measures round to whole pixels.
constexpr float kSlack = 0.5f;

Engine::Vec2 BoxOf(const UI::Text& text) {
    const auto* rect = text.GetGameObject().GetComponent<UI::RectTransform>();
    return rect != nullptr ? rect->LocalRect().Size : Engine::Vec2(0.0f);
}

}  // namespace

bool TextFitter::Fits(const UI::Text& text, Engine::Vec2 box) {
    const Engine::Vec2 need = text.PreferredSize(box.x);
    if (need.x > box.x + kSlack) {
        return false;
    }
    return need.y <= box.y + kSlack || need.y <= text.PreferredSize(0.0f).y + kSlack;
}

void TextFitter::Fit(UI::Text& text, float designed) {
    const Engine::Vec2 box = BoxOf(text);
    text.FontSize = designed;
    if (box.x <= 0.0f || box.y <= 0.0f || text.Plain().empty()) {
        return;
    }
    const float smallest = Theme::TextSize::Caption;
    // First on its own lines, smaller if need be, as long as it reads as the screen's text...
    for (float size = designed; size >= smallest || size == designed; size -= kStep) {
        text.FontSize = size;
        if (text.PreferredSize(0.0f).x <= box.x + kSlack && Fits(text, box)) {
            return;
        }
    }
    // ...then over lines, as large as they fit.
    for (float size = designed; size >= smallest || size == designed; size -= kStep) {
        text.FontSize = size;
        if (Fits(text, box)) {
            return;
        }
    }
    text.FontSize = std::min(designed, smallest);
}

void TextFitter::Awake() {
    GetGameObject().DontDestroyOnLoad();
    // A new scene's texts are new texts, whatever addresses they reuse.
    _sceneChanged = GetWorld().ActiveSceneChanged.Connect(
        [this](const Engine::Scene&, const Engine::Scene&) { _seen.clear(); });
}

void TextFitter::FitChanged() {
    for (UI::Text* text : GetWorld().FindObjectsOfType<UI::Text>(false)) {
        const Engine::Vec2 box = BoxOf(*text);
        auto [at, added] = _seen.try_emplace(text);
        Seen& seen = at->second;
        if (!added && seen.String == text->String && seen.Box == box &&
            seen.Shown == text->FontSize) {
            continue;
        }
        // A size set by the screen since is its new design; the one we set is not.
        if (added || seen.Shown != text->FontSize) {
            seen.Designed = text->FontSize;
        }
        Fit(*text, seen.Designed);
        seen.String = text->String;
        seen.Box = box;
        seen.Shown = text->FontSize;
    }
}

}  // namespace Tesk::App
