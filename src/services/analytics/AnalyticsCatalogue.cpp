#include "services/analytics/AnalyticsCatalogue.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace Tesk::Analytics {
namespace {

// The calls carry 32-bit amounts; a change beyond that range is reported clamped.
int32_t ReportedAmount(const InfNumber& amount) {
    try {
        if (amount < InfNumber(static_cast<double>(std::numeric_limits<int32_t>::min()))) {
            return std::numeric_limits<int32_t>::min();
        }
        return InfNumber::ToInt(amount);
    } catch (const InfNumberError&) {
        return std::numeric_limits<int32_t>::max();
    }
}

std::string_view PlayModeName(Save::PlayMode mode) {
    switch (mode) {
        case Save::PlayMode::Solo:
            return "Solo";
        case Save::PlayMode::Multi:
            return "Multi";
        case Save::PlayMode::Rooms:
            return "Rooms";
    }
    return "Solo";
}

/// The enumerator's name.
std::string_view YatzyTypeName(YatzyType type) {
    return type == YatzyType::Yatzy ? "Yatzy" : "Yahtzee";
}

std::string_view SettingName(Events::Setting setting) {
    switch (setting) {
        case Events::Setting::Sound:
            return "Sound";
        case Events::Setting::Music:
            return "Music";
        case Events::Setting::Notification:
            return "Notification";
        case Events::Setting::Hints:
            return "Hints";
        case Events::Setting::ShareUsage:
            return "ShareUsage";
        case Events::Setting::None:
            break;
    }
    return "None";
}

/// The names of a press: the primary service's event, the secondary's design event.
struct ButtonRow {
    Events::Button Which;
    std::string_view Custom;
    std::string_view Design;
};

constexpr ButtonRow kButtons[] = {
    {Events::Button::PlayNow, "play_now_pressed", "Play_Pressed:Play_Now"},
    {Events::Button::PlayRooms, "play_rooms_pressed", "Play_Pressed:Play_Rooms"},
    {Events::Button::PlaySolo, "play_solo_pressed", "Play_Pressed:Play_Solo"},
    {Events::Button::WatchAndEarn, "watch_earn_clicked", "Watch_Earn_Clicked"},
    {Events::Button::DiceStore, "dice_store_open", "Dice_Store_Open"},
    {Events::Button::Settings, "settings_opened", "Settings_Opened"},
    {Events::Button::HourlyGift, "hourly_gift_claimed", "Hourly_Gift_Claimed"},
    {Events::Button::BackToMenu, "menu_clicked", "Menu_Clicked"},
    {Events::Button::NewGame, "new_game_clicked", "NewGame_Clicked"},
    {Events::Button::LeaveMatch, "game_leave", "GameLeave"},
    {Events::Button::WheelSpin, "mini_game_spin_start", "SpinStart"},
    {Events::Button::SevenUpRoll, "mini_game_seven_start", "Seven_Start"},
};

/// A mini-game's ticket as its money and resource events name it.
struct TicketRow {
    MiniGameType Game;
    ItemTypes Item;
    Currency Money;
    std::string_view Resource;
    std::string_view ItemId;
};

constexpr TicketRow kTickets[] = {
    {MiniGameType::Spin, ItemTypes::Spin, Currency::Spin, "Spin", "MiniGame_Spin"},
    {MiniGameType::Scratch, ItemTypes::Scratch, Currency::Scratch, "Scratch", "MiniGame_Scratch"},
    {MiniGameType::SevenUp, ItemTypes::SevenUp, Currency::SevenUp, "SevenUp", "MiniGame_SevenUp"},
};

/// One call of each service under fixed names, without parameters.
void Pair(IAnalyticsSink& sink, std::string_view custom, std::string_view design) {
    sink.SendCustomEvent(custom, "", "", kNoDouble, kNoInt);
    sink.SendDesignEvent(design, -1.0f);
}

/// The start event's parameters to both services.
void GameStart(IAnalyticsSink& sink, const CustomParams& params) {
    sink.SendCustomEventParam("game_start", params);
    sink.SendDesignEvent("GameStart", params.EventParams, params.ParamValueStrings);
}

/// The catalogue: one overload per event.
struct Catalogue {
    IAnalyticsSink& sink;

    void operator()(const Events::GoldChanged& e) const {
        const int32_t n = ReportedAmount(e.Amount);
        if (!e.Amount.IsNegative()) {
            sink.SendMoneyEarnEvent(e.Reason, Currency::Gold, n);
            sink.SendResourcesEvent(ResourceFlow::Source, "Gold", static_cast<float>(n), "General",
                                    "Gold");
        } else {
            const int64_t spent = -static_cast<int64_t>(n);
            sink.SendMoneySpendEvent(e.Reason, Currency::Gold, static_cast<double>(spent));
            sink.SendResourcesEvent(ResourceFlow::Sink, "Gold", static_cast<float>(spent),
                                    "General", "Gold");
        }
    }
    void operator()(const Events::LevelUp& e) const {
        sink.SendCustomEvent("level_up", "current_level", "", kNoDouble, e.Level);
        sink.SendDesignEvent("LevelUp:Level_" + std::to_string(e.Level), -1.0f);
    }
    void operator()(const Events::MatchStarted& e) const {
        GameStart(sink, {{"play_mode", "game_mode", "room_id", "bet_amount"},
                         {std::string(PlayModeName(e.Mode)), std::string(YatzyTypeName(e.Variant)),
                          std::to_string(e.RoomId), e.Bet.ToString()}});
    }
    void operator()(const Events::MatchSettled& e) const {
        const bool solo = e.Mode == Save::PlayMode::Solo;
        const std::string_view outcome = e.Winner == 0 ? "Win" : e.Winner == 1 ? "Lose" : "Tie";
        std::string custom = solo ? "complete_solo_" : "complete_multi_";
        custom += e.Winner == 0 ? "win" : e.Winner == 1 ? "lose" : "tie";
        sink.SendCustomEvent(custom, "", "", kNoDouble, kNoInt);
        sink.SendProgressionEvent("Complete", "Game", solo ? "Solo" : "Multi", outcome, -1);
    }
    void operator()(const Events::ResultShown& e) const {
        // The end panel reports under the start event's name, with the outcome.
        GameStart(sink, {{"play_mode", "game_mode", "success"},
                         {e.Mode == Save::PlayMode::Multi ? "Multi" : "Solo",
                          std::string(YatzyTypeName(e.Variant)),
                          e.Winner == 0   ? "win"
                          : e.Winner == 1 ? "lose"
                                          : "tie"}});
    }
    void operator()(const Events::DiceBought& e) const {
        sink.SendCustomEvent("dice_buy", "dice_id", "", kNoDouble, e.DiceId);
        sink.SendDesignEvent("DiceBuy:Dice_" + std::to_string(e.DiceId), -1.0f);
    }
    void operator()(const Events::TicketsChanged& e) const {
        for (const TicketRow& row : kTickets) {
            if (row.Game != e.Game) {
                continue;
            }
            if (e.Amount > 0) {
                sink.SendMoneyEarnEvent(ItemTypes::Refresh, row.Money, e.Amount);
                sink.SendResourcesEvent(ResourceFlow::Source, row.Resource,
                                        static_cast<float>(e.Amount), "MiniGame", row.ItemId);
            } else {
                const int64_t spent = std::llabs(static_cast<int64_t>(e.Amount));
                sink.SendMoneySpendEvent(row.Item, row.Money, static_cast<double>(spent));
                sink.SendResourcesEvent(ResourceFlow::Sink, row.Resource, static_cast<float>(spent),
                                        "MiniGame", row.ItemId);
            }
        }
    }
    void operator()(const Events::AdWatched& e) const {
        switch (e.Placement) {
            case Events::AdPlacement::ExtraRoll:
                Pair(sink, "rewarded_roll_watched", "Rewarded_Roll_Watched");
                break;
            case Events::AdPlacement::DiceSkin:
                Pair(sink, "dice_ad_watched", "Dice_Ad_Watched");
                break;
            case Events::AdPlacement::WheelSpin:
                Pair(sink, "mini_game_spin_ads", "Spin_Ad_Reward");
                break;
            case Events::AdPlacement::SevenUp:
                Pair(sink, "mini_game_seven_ads", "Seven_Ad_Reward");
                break;
            case Events::AdPlacement::ScratchCards:
                Pair(sink, "mini_game_scratch_ads", "Scratch_Ad_Reward");
                break;
        }
    }
    void operator()(const Events::AdImpression& e) const {
        sink.SendAdImpressionEvent(e.Platform, "Rewarded", "", "", e.Currency,
                                   static_cast<double>(e.ValueMicros));
    }
    void operator()(const Events::MiniGameStarted& e) const {
        if (e.Game == MiniGameType::Scratch) {
            Pair(sink, "mini_game_scratch_start", "Scratch_Start");
        }
    }
    void operator()(const Events::RecordsReplaced&) const {}
    void operator()(const Events::SettingChanged& e) const {
        const std::string name =
            "toggle_" + std::string(SettingName(e.Which)) + "_" + (e.On ? "True" : "False");
        sink.SendCustomEvent(name, "", "", kNoDouble, kNoInt);
    }
    void operator()(const Events::TutorialBegun&) const {}
    void operator()(const Events::TutorialEnded& e) const {
        if (e.Completed) {
            Pair(sink, "complete_tutorial", "Complete_Tutorial");
        } else {
            Pair(sink, "exit_tutorial", "exit_Tutorial");
        }
    }
    void operator()(const Events::ButtonPressed& e) const {
        for (const ButtonRow& row : kButtons) {
            if (row.Which == e.Which) {
                Pair(sink, row.Custom, row.Design);
            }
        }
    }
    void operator()(const Events::ChatLinePicked& e) const {
        sink.SendCustomEvent("chat_clicked", "dialog_index", "", kNoDouble, e.Index);
        sink.SendDesignEvent("Chat_Clicked:Dialog_" + std::to_string(e.Index), -1.0f);
    }
    void operator()(const Events::CloudSynced& e) const {
        switch (e.Step) {
            case Events::CloudStep::SignIn:
                Pair(sink, "cloud_sign_in", "CloudSignIn");
                break;
            case Events::CloudStep::Load:
                Pair(sink, "cloud_load", "Cloud_Load");
                break;
            case Events::CloudStep::Save:
                Pair(sink, "cloud_save", "Cloud_Save");
                break;
        }
    }
    void operator()(const Events::CountryPreferred&) const {
        Pair(sink, "preferred_country", "PreferredCountry");
    }
};

}  // namespace

void Report(const Events::GameEvent& event, IAnalyticsSink& sink) {
    std::visit(Catalogue{sink}, event);
}

}  // namespace Tesk::Analytics
