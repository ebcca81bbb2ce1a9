#include "app/menu/MenuParts.h"

namespace Tesk::App {

void BuildDiceStore(Engine::World& /*world*/, MenuLayout& /*layout*/) {}

}  // namespace Tesk::App
