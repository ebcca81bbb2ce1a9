#pragma once

#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::UI {
class Text;
}

namespace Tesk::App {

/// The settings' language row: the language in use, by its own name. A tap steps to the next
/// shipped language, keeps it in the preferences, loads its table and builds the menu again at
/// once with the settings open, so every text on screen is in the new language.
class LanguageRow : public Engine::Component {
public:
    LanguageRow(UI::Text& name, Save::SaveGame* store) : _name(name), _store(store) {}

    void ButtonClick();

    /// The culture whose table is the current one (en-US without a manager).
    static std::string_view CurrentCulture();
    /// The shipped language after `culture`, round to the first.
    static std::string_view NextCulture(std::string_view culture);

protected:
    void Awake() override;

private:
    UI::Text& _name;
    Save::SaveGame* _store;
};

/// Adds the language row at `at` on the settings `panel`; `popups` is where the settings
/// popup lives, which reopens there after a change of language.
LanguageRow& BuildLanguageRow(Engine::World& world, Engine::GameObject& popups,
                              Engine::GameObject& panel, Engine::Vec2 at, Save::SaveGame* store);

}  // namespace Tesk::App
