#include "core/analytics/Analytics.h"

#include <array>

namespace Tesk::Analytics {
namespace {

class DroppingSink final : public IAnalyticsSink {
public:
    void SendCustomEvent(std::string_view, std::string_view, std::string_view, double,
                         int32_t) override {}
    void SendMoneyEarnEvent(ItemTypes, Currency, double) override {}
    void SendMoneySpendEvent(ItemTypes, Currency, double) override {}
    void SendDesignEvent(std::string_view, float) override {}
    void SendResourcesEvent(ResourceFlow, std::string_view, float, std::string_view,
                            std::string_view) override {}
    void SendCustomEventParam(std::string_view, const CustomParams&) override {}
    void SendDesignEvent(std::string_view, const std::vector<std::string>&,
                         const std::vector<std::string>&) override {}
    void SendProgressionEvent(std::string_view, std::string_view, std::string_view,
                              std::string_view, int32_t) override {}
};

IAnalyticsSink*& Registered() {
    static IAnalyticsSink* sink = nullptr;
    return sink;
}

}  // namespace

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

void AnalyticsSink::Register(IAnalyticsSink* sink) {
    Registered() = sink;
}

IAnalyticsSink& AnalyticsSink::Current() {
    static DroppingSink dropping;
    IAnalyticsSink* sink = Registered();
    return sink != nullptr ? *sink : dropping;
}

}  // namespace Tesk::Analytics
