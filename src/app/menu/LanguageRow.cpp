#include "app/menu/LanguageRow.h"

#include "app/menu/Profile.h"
#include "app/shell/SceneNames.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/localization/Languages.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::App {
namespace {

using Localization::LocalizationManager;

/// Set by a change of language until the menu built again has its settings open.
bool s_reopenSettings = false;

/// Opens the settings popup on the first frame of the rebuilt menu: by then every part of it
/// has woken.
class ReopenSettings : public Engine::Component {
protected:
    void Start() override {
        if (auto* settings = GetGameObject().GetComponentInChildren<SettingsPopup>(true)) {
            settings->OpenSettings();
        }
        DestroySelf();
    }
};

}  // namespace

std::string_view LanguageRow::CurrentCulture() {
    const LocalizationManager* manager = LocalizationManager::Instance();
    if (manager != nullptr && manager->HasTables()) {
        if (const auto* language =
                Localization::FindLanguage(manager->CurrentTextInfo().CultureName())) {
            return language->Culture;
        }
    }
    return LocalizationManager::kCulture;
}

std::string_view LanguageRow::NextCulture(std::string_view culture) {
    const auto& all = Localization::kLanguages;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].Culture == culture) {
            return all[(i + 1) % all.size()].Culture;
        }
    }
    return all.front().Culture;
}

void LanguageRow::Awake() {
    const auto* language = Localization::FindLanguage(CurrentCulture());
    _name.String = language != nullptr ? std::string(language->Name) : std::string();
}

void LanguageRow::ButtonClick() {
    const std::string_view next = NextCulture(CurrentCulture());
    if (_store != nullptr) {
        Localization::ChooseCulture(_store->Preferences(), next);
    }
    if (LocalizationManager* manager = LocalizationManager::Instance()) {
        Localization::UseCulture(*manager, next);
    }
    // Texts are fixed when their screen is built, so the menu is built again, at once (no
    // loading screen: nothing is loaded), with the settings where the player left them.
    s_reopenSettings = true;
    GetWorld().LoadScene(kMenuSceneName);
}

LanguageRow& BuildLanguageRow(Engine::World& world, Engine::GameObject& popups,
                              Engine::GameObject& panel, Engine::Vec2 at, Save::SaveGame* store) {
    namespace Colors = Theme::Colors;
    Engine::GameObject& line = SceneKit::MakeElement(world, panel, "Language", at, {800, 160});
    SceneKit::AddFrame(line, Theme::Art::Button, Theme::Art::ButtonBorder, Colors::Plain);
    auto& button = line.AddComponent<UI::Button>();
    UI::Text& label =
        SceneKit::AddText(SceneKit::MakeElement(world, line, "Label", {-150, 6}, {440, 100}),
                          SceneKit::Localized("language"), Theme::TextSize::Body);
    label.Color = Colors::Ink;
    label.Alignment = Engine::TextAlignment::Left;
    // The language's own name, so a player who cannot read the current one finds theirs.
    UI::Text& name =
        SceneKit::AddText(SceneKit::MakeElement(world, line, "State", {220, 6}, {300, 100}), "",
                          Theme::TextSize::Body);
    name.Color = Colors::Player;
    name.Alignment = Engine::TextAlignment::Right;
    auto& row = line.AddComponent<LanguageRow>(name, store);
    button.OnClick.AddListener(row, [&row] { row.ButtonClick(); });
    if (s_reopenSettings) {
        s_reopenSettings = false;
        popups.AddComponent<ReopenSettings>();
    }
    return row;
}

}  // namespace Tesk::App
