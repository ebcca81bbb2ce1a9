#include "app/match/MatchViews.h"

#include "core/dice/DiceRoller.h"

namespace Tesk::App {

std::optional<std::array<int32_t, 5>> SteeredRolls::HocusPocus(const DiceCup& cup, int32_t type,
                                                               const ScoreSheet& sheet,
                                                               int32_t userLevel, bool isBot) {
    SteerSettings settings = DiceRoller::SettingsOf(_store);
    settings.IsTutorial = _tutorial.IsTutorial();
    return _roller.HocusPocus(cup, type, sheet, userLevel, isBot, settings);
}

std::array<int32_t, 5> SteeredRolls::RegularRoll() {
    return _roller.RegularRoll();
}

}  // namespace Tesk::App
