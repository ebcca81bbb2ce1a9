#include "app/menu/MenuParts.h"

namespace Tesk::App {

void BuildPlaySetup(Engine::World& /*world*/, MenuLayout& /*layout*/) {}

}  // namespace Tesk::App
