#include "app/menu/MenuParts.h"

namespace Tesk::App {

void BuildHourlyGift(Engine::World& /*world*/, MenuLayout& /*layout*/) {}

}  // namespace Tesk::App
