#include "app/menu/DiceStore.h"
#include "app/menu/MenuParts.h"

namespace Tesk::App {

void DiceStore::OpenDiceStore() {
    Enter();
}

void BuildDiceStore(Engine::World& /*world*/, MenuLayout& /*layout*/) {}

}  // namespace Tesk::App
