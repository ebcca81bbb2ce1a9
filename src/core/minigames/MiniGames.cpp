#include "core/minigames/MiniGames.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

int32_t FullSet(MiniGameType type) {
    switch (type) {
        case MiniGameType::Spin:
            return 1;
        case MiniGameType::Scratch:
            return 2;
        case MiniGameType::SevenUp:
            return 5;
        case MiniGameType::None:
            break;
    }
    return 0;
}

bool Refill(Save::MinigameData& data, MiniGameType type) {
    const int32_t full = FullSet(type);
    const int32_t count = data.GetRemaining(type);
    if (type == MiniGameType::None || count == full) {
        return false;
    }
    switch (type) {
        case MiniGameType::Spin:
            if (count < full) {
                data.ChangeSpins(full - count);
            }
            data.SpinWatched = false;
            break;
        case MiniGameType::Scratch:
            data.SetScratches(full);
            data.ScratchWatched = false;
            break;
        case MiniGameType::SevenUp:
            data.SetSevenUp(full);
            data.SevenUpWatched = false;
            break;
        case MiniGameType::None:
            break;
    }
    data.Dirty = true;
    return true;
}

void SetLastPlay(Save::MinigameData& data, MiniGameType type, double now) {
    switch (type) {
        case MiniGameType::Spin:
            data.LastSpinTime = now;
            break;
        case MiniGameType::Scratch:
            data.LastScratchTime = now;
            break;
        case MiniGameType::SevenUp:
            data.LastSevenUpTime = now;
            break;
        case MiniGameType::None:
            return;
    }
    data.Dirty = true;
}

double RemainingSeconds(MiniGameType type, double elapsed) {
    const double cooldown = CooldownSeconds(type);
    if (std::isnan(elapsed)) {
        return 0.0;
    }
    return std::clamp(cooldown - elapsed, 0.0, cooldown);
}

std::string TimerText(double seconds, std::string_view hours, std::string_view minutes,
                      std::string_view secondsUnit) {
    if (!(seconds > 0.0)) {
        seconds = 0.0;
    }
    const auto total = static_cast<int64_t>(std::floor(std::min(seconds, 1e15)));
    const int64_t h = (total / 3600) % 24;
    const int64_t m = (total / 60) % 60;
    const int64_t s = total % 60;
    std::string text;
    if (h <= 0) {
        text.append(" ").append(std::to_string(m)).append(minutes);
        text.append(" ").append(std::to_string(s)).append(secondsUnit);
    } else {
        text.append(std::to_string(h)).append(hours);
        text.append(" ").append(std::to_string(m)).append(minutes);
    }
    return text;
}

std::string EncodePrize(const KeptPrize& prize) {
    return std::to_string(static_cast<int>(prize.Game)) + " " + std::to_string(prize.Prize);
}

KeptPrize DecodePrize(std::string_view text) {
    int game = 0;
    int64_t prize = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, game);
    if (ec != std::errc() || p == end || *p != ' ') {
        return {};
    }
    auto [q, ec2] = std::from_chars(p + 1, end, prize);
    if (ec2 != std::errc() || q != end || prize <= 0 || game < 1 || game > 3) {
        return {};
    }
    return {static_cast<MiniGameType>(game), prize};
}

}  // namespace Tesk::MiniGames
