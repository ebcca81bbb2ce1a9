#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Tesk::Analytics {

/// What gold or tickets were earned from or spent on.
enum class ItemTypes : int32_t {
    None = 0,
    Spin = 1,
    Scratch = 2,
    SevenUp = 3,
    Dice = 4,
    Refresh = 5,
    HourlyGift = 6,
    EndGame = 7,
    RewardedAd = 8,
    EnterMatch = 9,
    NoGoldReward = 10,
};

enum class Currency : int32_t {
    None = 0,
    Gold = 1,
    Spin = 2,
    Scratch = 3,
    SevenUp = 4,
};

/// Source (earned) or sink (spent) of a resource event.
enum class ResourceFlow : int32_t { Source = 1, Sink = 2 };

std::string_view ItemTypeName(ItemTypes type);
std::string_view CurrencyName(Currency currency);

/// The "no value" markers of the send operations.
inline constexpr double kNoDouble = std::numeric_limits<double>::max();
inline constexpr int32_t kNoInt = std::numeric_limits<int32_t>::max();

/// Several string parameters of one named event: names and values paired by position.
struct CustomParams {
    std::vector<std::string> EventParams;
    std::vector<std::string> ParamValueStrings;
};

/// The analytics calls that the game's events stand for (the services' catalogue makes them).
/// The services layer implements it over the two analytics senders (with their
/// reporting-player gate and queues); tests record the calls.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;

    /// A named event to the primary service with no parameter or one (string, double or int).
    virtual void SendCustomEvent(std::string_view eventName, std::string_view eventParamName,
                                 std::string_view paramValueString, double paramValueDouble,
                                 int32_t paramValueInt) = 0;
    virtual void SendMoneyEarnEvent(ItemTypes itemType, Currency currency, double value) = 0;
    virtual void SendMoneySpendEvent(ItemTypes itemBought, Currency currency, double value) = 0;
    /// A design event to the secondary service; `value` -1 sends none.
    virtual void SendDesignEvent(std::string_view name, float value) = 0;
    virtual void SendResourcesEvent(ResourceFlow flow, std::string_view currency, float amount,
                                    std::string_view itemType, std::string_view id) = 0;
    /// A named event to the primary service with several string parameters.
    virtual void SendCustomEventParam(std::string_view eventName, const CustomParams& params) = 0;
    /// A design event with custom fields, paired by position.
    virtual void SendDesignEvent(std::string_view name, const std::vector<std::string>& eventParams,
                                 const std::vector<std::string>& eventValues) = 0;
    /// A progression event of one to three levels (empty levels are left out); `score` -1
    /// sends none.
    virtual void SendProgressionEvent(std::string_view progression, std::string_view prog1,
                                      std::string_view prog2, std::string_view prog3,
                                      int32_t score) = 0;
    /// The primary service's standard ad-impression event; `adValue` in millionths of
    /// `adCurrency` (the sender converts it).
    virtual void SendAdImpressionEvent(std::string_view adPlatform, std::string_view adFormat,
                                       std::string_view adSource, std::string_view adUnitName,
                                       std::string_view adCurrency, double adValue) = 0;
    /// A design event that every player sends, reporting or not (the cloud rows).
    virtual void SendDesignEventUngated(std::string_view /*name*/) {}
};

/// Drops every call: the run's sink until the senders arrive (services/analytics).
class NullAnalyticsSink final : public IAnalyticsSink {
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
    void SendAdImpressionEvent(std::string_view, std::string_view, std::string_view,
                               std::string_view, std::string_view, double) override {}
};

}  // namespace Tesk::Analytics
