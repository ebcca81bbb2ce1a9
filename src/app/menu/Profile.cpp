#include "app/menu/Profile.h"
#include "app/menu/MenuParts.h"
#include "app/scenes/SceneKit.h"
#include "core/save/SaveGame.h"
#include "engine/scene/Component.h"

namespace Tesk::App {

void StatsController::InitializeStats() {}
void SettingsPopup::OpenSettings() {
    Enter();
}

namespace {

/// The player's gold, following the record while shown.
class GoldText : public Engine::Component {
public:
    explicit GoldText(UI::Text& text) : _text(text) {}

protected:
    void OnEnable() override {
        _changed = Save::PlayerData::GoldChanged().Connect([this] { Show(); });
        Show();
    }
    void OnDisable() override { _changed.Disconnect(); }

private:
    void Show() {
        Save::SaveGame* store = Save::SaveGame::Instance();
        _text.String = store != nullptr ? store->PlayerData().Gold.ToString() + " <sprite=0>" : "";
    }
    UI::Text& _text;
    Connection _changed;
};

}  // namespace

void BuildProfile(Engine::World& world, MenuLayout& layout) {
    Engine::GameObject& gold = SceneKit::MakeStretched(world, *layout.GoldSlot, "Gold");
    gold.AddComponent<GoldText>(SceneKit::AddText(gold, "", 72.0f));
}

}  // namespace Tesk::App
