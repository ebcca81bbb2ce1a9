#include "core/analytics/Analytics.h"

#include <array>

namespace Tesk::Analytics {

std::string_view ItemTypeName(ItemTypes type) {
    static constexpr std::array<std::string_view, 11> kNames = {
        "None",       "Spin",    "Scratch",    "SevenUp",    "Dice",        "Refresh",
        "HourlyGift", "EndGame", "RewardedAd", "EnterMatch", "NoGoldReward"};
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : "None";
}

std::string_view CurrencyName(Currency currency) {
    static constexpr std::array<std::string_view, 5> kNames = {"None", "Gold", "Spin", "Scratch",
                                                               "SevenUp"};
    const auto i = static_cast<size_t>(currency);
    return i < kNames.size() ? kNames[i] : "None";
}

}  // namespace Tesk::Analytics
