#include "app/menu/PlaySetup.h"
#include "app/menu/MenuParts.h"

namespace Tesk::App {

void PlayPopup::OpenPopup(int32_t /*roomId*/) {
    Enter();
}
void PlayPopup::GetCorrectRoomId() {}
void PlayPopup::PlayButtonClicked() {}
void RoomsController::OpenRooms() {}
void RoomsController::BackClicked() {}

void BuildPlaySetup(Engine::World& /*world*/, MenuLayout& /*layout*/) {}

}  // namespace Tesk::App
