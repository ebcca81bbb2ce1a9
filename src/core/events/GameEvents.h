#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "core/analytics/Analytics.h"
#include "core/math/InfNumber.h"
#include "core/save/SaveEnums.h"
#include "core/score/ScoreCategory.h"
#include "core/signal/Signal.h"

/// What happens in the game, as plain values: raised by the rules, the records and the screens
/// on the run's `EventBus`, and turned into analytics calls by the services' catalogue alone.
/// A raising site only says what happened; names and parameters are the catalogue's.
namespace Tesk::Events {

/// Gold added (a positive amount or zero) or spent (a negative amount), and why.
struct GoldChanged {
    Analytics::ItemTypes Reason = Analytics::ItemTypes::None;
    InfNumber Amount;
    bool operator==(const GoldChanged&) const = default;
};

/// The player reached `Level`.
struct LevelUp {
    int32_t Level = 1;
    bool operator==(const LevelUp&) const = default;
};

/// A match set up in the menu and entered, its stake paid.
struct MatchStarted {
    Save::PlayMode Mode = Save::PlayMode::Solo;
    YatzyType Variant = YatzyType::Yahtzee;
    int32_t RoomId = 0;
    InfNumber Bet;
    bool operator==(const MatchStarted&) const = default;
};

/// A match decided: `Winner` 0 the player, 1 the opponent or a missed target, -1 a tie.
struct MatchSettled {
    Save::PlayMode Mode = Save::PlayMode::Solo;
    int32_t Winner = 0;
    bool operator==(const MatchSettled&) const = default;
};

/// The end panel shows a match's result (`Winner` as in `MatchSettled`).
struct ResultShown {
    Save::PlayMode Mode = Save::PlayMode::Solo;
    YatzyType Variant = YatzyType::Yahtzee;
    int32_t Winner = 0;
    bool operator==(const ResultShown&) const = default;
};

/// A dice skin taken from the store (for gold or, an ad skin, for nothing).
struct DiceBought {
    int32_t DiceId = 0;
    bool operator==(const DiceBought&) const = default;
};

/// Tickets of a mini-game added (positive) or used (zero or negative).
struct TicketsChanged {
    MiniGameType Game = MiniGameType::None;
    int32_t Amount = 0;
    bool operator==(const TicketsChanged&) const = default;
};

/// Where a rewarded advertisement was watched to its reward.
enum class AdPlacement : int32_t { ExtraRoll, DiceSkin, WheelSpin, SevenUp, ScratchCards };

struct AdWatched {
    AdPlacement Placement = AdPlacement::ExtraRoll;
    bool operator==(const AdWatched&) const = default;
};

/// A rewarded advertisement earned money: `ValueMicros` millionths of `Currency`, on the ad
/// network `Platform`.
struct AdImpression {
    std::string Platform;
    std::string Currency;
    int64_t ValueMicros = 0;
    bool operator==(const AdImpression&) const = default;
};

/// A mini-game's play began (a scratch card's first stroke).
struct MiniGameStarted {
    MiniGameType Game = MiniGameType::None;
    bool operator==(const MiniGameStarted&) const = default;
};

/// The store's records were replaced as a whole (a copy from the cloud).
struct RecordsReplaced {
    bool operator==(const RecordsReplaced&) const = default;
};

/// The settings' switches.
enum class Setting : int32_t {
    None = 0,
    Sound = 1,
    Music = 2,
    Notification = 3,
    Hints = 4,
    /// Share usage data (the analytics).
    ShareUsage = 5,
};

/// A switch shows its state: after each toggle, and once for every switch when the settings
/// are first opened.
struct SettingChanged {
    Setting Which = Setting::None;
    bool On = false;
    bool operator==(const SettingChanged&) const = default;
};

/// The first match is the tutorial.
struct TutorialBegun {
    bool operator==(const TutorialBegun&) const = default;
};

struct TutorialEnded {
    /// Played to the end, or left by its skip button.
    bool Completed = true;
    bool operator==(const TutorialEnded&) const = default;
};

/// Presses that only the screens know of.
enum class Button : int32_t {
    PlayNow,
    PlayRooms,
    PlaySolo,
    WatchAndEarn,
    DiceStore,
    Settings,
    HourlyGift,
    /// The end panel's way back to the menu.
    BackToMenu,
    /// The end panel's next match.
    NewGame,
    /// Leaving a match for the menu.
    LeaveMatch,
    /// The prize wheel's spin.
    WheelSpin,
    /// Seven up seven down's roll.
    SevenUpRoll,
};

struct ButtonPressed {
    Button Which = Button::PlayNow;
    bool operator==(const ButtonPressed&) const = default;
};

/// One of the player's chat lines was sent.
struct ChatLinePicked {
    int32_t Index = 0;
    bool operator==(const ChatLinePicked&) const = default;
};

/// The cloud copy: a sign-in answered (whatever the answer), a load begun, a save that got
/// through.
enum class CloudStep : int32_t { SignIn, Load, Save };

struct CloudSynced {
    CloudStep Step = CloudStep::SignIn;
    bool operator==(const CloudSynced&) const = default;
};

/// The country check made this a reporting player.
struct CountryPreferred {
    bool operator==(const CountryPreferred&) const = default;
};

using GameEvent = std::variant<GoldChanged, LevelUp, MatchStarted, MatchSettled, ResultShown,
                               DiceBought, TicketsChanged, AdWatched, AdImpression, MiniGameStarted,
                               RecordsReplaced, SettingChanged, TutorialBegun, TutorialEnded,
                               ButtonPressed, ChatLinePicked, CloudSynced, CountryPreferred>;

/// The run's one stream of game events; subscribers are called in the order they subscribed.
class EventBus {
public:
    void Raise(const GameEvent& event) { _signal.Emit(event); }
    Connection Subscribe(std::function<void(const GameEvent&)> slot) {
        return _signal.Connect(std::move(slot));
    }

private:
    Signal<const GameEvent&> _signal;
};

/// Raises `event` on `bus`, when there is one (records and rules made without one raise nothing).
inline void Raise(EventBus* bus, const GameEvent& event) {
    if (bus != nullptr) {
        bus->Raise(event);
    }
}

}  // namespace Tesk::Events
