#include "app/menu/CoachRow.h"

#include "app/match/CoachTables.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace Tesk::App {

void CoachRow::Show() {
    const bool on = CoachTables::IsOn(_store);
    _picture.Sprite = on ? "menu/switch_on" : "menu/switch_off";
    _state.String = SceneKit::Localized(on ? "on" : "off");
}

void CoachRow::ButtonClick() {
    if (_store == nullptr) {
        return;
    }
    const bool on = !CoachTables::IsOn(_store);
    CoachTables::SetOn(*_store, on);
    if (on && _tables != nullptr) {
        _tables->Request(_store->GameData().GameYatzyType == YatzyType::Yatzy ? YatzyType::Yatzy
                                                                              : YatzyType::Yahtzee);
    }
    Show();
}

CoachRow& BuildCoachRow(Engine::World& world, Engine::GameObject& panel, Engine::Vec2 at,
                        Save::SaveGame* store, CoachTables* tables) {
    namespace Colors = Theme::Colors;
    using SceneKit::MakeElement;
    // The same row as the other switches: the whole row takes the tap.
    Engine::GameObject& line = MakeElement(world, panel, "Coach", at, {800, 160});
    SceneKit::AddFrame(line, Theme::Art::Button, Theme::Art::ButtonBorder, Colors::Plain);
    auto& button = line.AddComponent<UI::Button>();
    UI::Text& label = SceneKit::AddText(MakeElement(world, line, "Label", {-150, 6}, {440, 100}),
                                        SceneKit::Localized("coach"), Theme::TextSize::Body);
    label.Color = Colors::Ink;
    label.Alignment = Engine::TextAlignment::Left;
    UI::Text& state = SceneKit::AddText(MakeElement(world, line, "State", {112, 6}, {124, 100}), "",
                                        Theme::TextSize::Caption);
    state.Color = Colors::Ink;
    UI::Image& picture =
        SceneKit::AddImage(MakeElement(world, line, "Switch", {275, 6}, {200, 110}), "");
    picture.RaycastTarget = false;
    auto& row = line.AddComponent<CoachRow>(picture, state, store, tables);
    button.OnClick.AddListener(row, [&row] { row.ButtonClick(); });
    return row;
}

}  // namespace Tesk::App
