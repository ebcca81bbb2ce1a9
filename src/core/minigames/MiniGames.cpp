#include "core/minigames/MiniGames.h"

#include "core/save/MinigameData.h"

namespace Tesk::MiniGames {

double CooldownSeconds(MiniGameType type) {
    switch (type) {
        case MiniGameType::Spin:
        case MiniGameType::Scratch:
            return 21600.0;
        case MiniGameType::SevenUp:
            return 9000.0;
        case MiniGameType::None:
            break;
    }
    return 0.0;
}

Status StatusOf(const Save::MinigameData& data, MiniGameType type) {
    double lastPlay = 0.0;
    switch (type) {
        case MiniGameType::Spin:
            lastPlay = data.LastSpinTime;
            break;
        case MiniGameType::Scratch:
            lastPlay = data.LastScratchTime;
            break;
        case MiniGameType::SevenUp:
            lastPlay = data.LastSevenUpTime;
            break;
        case MiniGameType::None:
            return {};
    }
    return {type, data.GetRemaining(type), lastPlay, CooldownSeconds(type)};
}

}  // namespace Tesk::MiniGames
