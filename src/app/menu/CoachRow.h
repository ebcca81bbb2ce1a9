#pragma once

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
class Image;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

class CoachTables;

/// The settings' coach row: a switch kept in the preferences (`CoachTables::kPreference`,
/// off when missing). Switching it on asks for the table of the game record's variant at
/// once, so it is read or solved off the frame before the next match needs it.
class CoachRow : public Engine::Component {
public:
    CoachRow(UI::Image& picture, UI::Text& state, Save::SaveGame* store, CoachTables* tables)
        : _picture(picture), _state(state), _store(store), _tables(tables) {}

    void ButtonClick();

protected:
    void Awake() override { Show(); }

private:
    void Show();

    UI::Image& _picture;
    UI::Text& _state;
    Save::SaveGame* _store;
    CoachTables* _tables;
};

/// Adds the coach row at `at` on the settings `panel`.
CoachRow& BuildCoachRow(Engine::World& world, Engine::GameObject& panel, Engine::Vec2 at,
                        Save::SaveGame* store, CoachTables* tables);

}  // namespace Tesk::App
