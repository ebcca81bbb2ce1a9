#include "app/shell/HouseAdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

// Above every scene's popups, panels and the lesson's shade.
constexpr int32_t kSortingOrder = 1000;

Engine::Color AccentOf(const std::string& accent) {
    if (accent == "gold") {
        return Theme::Colors::Gold;
    }
    if (accent == "player") {
        return Theme::Colors::Player;
    }
    if (accent == "opponent") {
        return Theme::Colors::Opponent;
    }
    return Theme::Colors::Action;
}

/// A card on screen: counts down, then pays; closed (or torn down) before, it does not.
class HouseAdCardView final : public Engine::Component {
public:
    HouseAdCardView(double seconds, std::function<void(bool)> ended)
        : _left(seconds), _total(std::max(seconds, 1e-3)), _ended(std::move(ended)) {}

    UI::Image* Ring = nullptr;
    UI::Text* Seconds = nullptr;

    /// Takes the card down; `watched` says whether it ran its time.
    void End(bool watched) {
        if (!_ended) {
            return;
        }
        auto ended = std::move(_ended);
        _ended = nullptr;
        if (!_tornDown) {
            GetGameObject().Destroy();
        }
        ended(watched);
    }
    bool Open() const { return static_cast<bool>(_ended); }

protected:
    void Start() override { Show(); }
    void Update() override {
        _left -= GetEngine().GetTime().UnscaledDeltaTime();
        if (_left <= 0.0) {
            End(true);
            return;
        }
        Show();
    }
    void OnDestroy() override {
        _tornDown = true;
        End(false);
    }

private:
    void Show() {
        if (Ring != nullptr) {
            Ring->FillAmount = static_cast<float>(std::clamp(_left / _total, 0.0, 1.0));
        }
        if (Seconds != nullptr) {
            Seconds->String = std::to_string(static_cast<int>(std::ceil(std::max(_left, 0.0))));
        }
    }

    double _left;
    double _total;
    std::function<void(bool)> _ended;
    bool _tornDown = false;
};

}  // namespace

bool HouseAdScreen::Show(const Ads::HouseAdCard& card, double seconds,
                         std::function<void(bool watched)> ended) {
    if (_world == nullptr) {
        return false;
    }
    using namespace SceneKit;
    Engine::World& world = *_world;
    Engine::GameObject& root = MakeCanvas(world);
    root.SetName(kRootName);
    root.GetComponent<UI::Canvas>()->SortingOrder = kSortingOrder;
    // The shade takes every tap, so nothing under the card is pressed while it plays.
    AddImage(MakeStretched(world, root, "Shade"), "").Color = Theme::Colors::FeltEdge;

    const Engine::Color accent = AccentOf(card.Accent);
    Engine::GameObject& panel = MakeElement(world, root, "Card", {0, 60}, {920, 1320});
    AddShadow(world, panel);
    AddFrame(panel, Theme::Art::Card, Theme::Art::CardBorder, Theme::Colors::Card);

    Engine::GameObject& tag = MakeElement(world, panel, "AdLabel", {-300, 590}, {240, 76});
    AddFrame(tag, Theme::Art::Button, Theme::Art::ButtonBorder, Theme::Colors::Plain);
    AddText(MakeStretched(world, tag, "Text"), Localized("houseAdLabel"), Theme::TextSize::Caption)
        .Color = Theme::Colors::Ink;

    Engine::GameObject& art = MakeElement(world, panel, "Art", {0, 300}, {500, 500});
    AddImage(art, "ui/disc").Color = accent;
    AddImage(MakeElement(world, art, "Picture", {0, 0}, {340, 340}), card.Art);

    UI::Text& title = AddText(MakeElement(world, panel, "Title", {0, -10}, {840, 110}),
                              Localized(card.TitleKey), Theme::TextSize::Title);
    title.Color = Theme::Colors::Ink;
    UI::Text& line = AddText(MakeElement(world, panel, "Text", {0, -170}, {820, 200}),
                             Localized(card.TextKey), Theme::TextSize::Body);
    line.Color = Theme::Colors::InkMuted;

    Engine::GameObject& countdown = MakeElement(world, panel, "Countdown", {0, -400}, {170, 170});
    AddImage(countdown, "ui/disc").Color = Theme::Colors::Plain;
    UI::Image& ring =
        AddImage(MakeElement(world, countdown, "Ring", {0, 0}, {170, 170}), "ui/disc");
    ring.Color = accent;
    ring.Fill = Engine::FillMethod::Radial;
    AddImage(MakeElement(world, countdown, "Face", {0, 0}, {130, 130}), "ui/disc").Color =
        Theme::Colors::Card;
    UI::Text& secondsText =
        AddText(MakeStretched(world, countdown, "Seconds"), "", Theme::TextSize::Title);
    secondsText.Color = Theme::Colors::Ink;
    UI::Text& hint = AddText(MakeElement(world, panel, "Hint", {0, -550}, {820, 80}),
                             Localized("houseAdWatchToEnd"), Theme::TextSize::Caption);
    hint.Color = Theme::Colors::InkMuted;

    UI::Button& close = MakeButton(world, root, "CloseButton", Localized("close"), {0, -780},
                                   {360, 150}, ButtonRole::Plain);

    // The shade covers the scene at once and the card arrives over it as a popup does,
    // unscaled, as its countdown runs.
    for (Engine::GameObject* part : {&panel, &close.GetGameObject()}) {
        auto& group = part->AddComponent<UI::CanvasGroup>();
        group.Alpha = 0.0f;
        world.GetEngine()
            .GetTweens()
            .Fade(group, 1.0f, Theme::Motion::PopupIn)
            .SetEase(Engine::Ease::OutQuad)
            .SetUpdate(true);
    }

    auto& view = root.AddComponent<HouseAdCardView>(seconds, std::move(ended));
    view.Ring = &ring;
    view.Seconds = &secondsText;
    close.OnClick.AddListener(view, [&view] { view.End(false); });
    if (auto* overlays = world.FindObjectOfType<OverlayStack>()) {
        // The stack may ask after the card is gone.
        const std::weak_ptr<const void> life = view.Lifetime();
        overlays->Push(
            root,
            [life, &view] {
                if (!life.expired()) {
                    view.End(false);
                }
            },
            [life, &view] { return !life.expired() && view.Open(); });
    }
    return true;
}

}  // namespace Tesk::App
