#include "services/analytics/AnalyticsCatalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/support/RecordingAnalytics.h"
#include "services/analytics/AnalyticsReporter.h"

namespace Tesk::Analytics {
namespace {

using Lines = std::vector<std::string>;
using Save::PlayMode;
namespace E = Events;

struct Row {
    E::GameEvent Event;
    Lines Calls;
};

// Every analytics call the game makes, by the event that stands for it, in the order the
// services receive them.
const Row kCatalogue[] = {
    {E::GoldChanged{ItemTypes::HourlyGift, InfNumber(0.0)},
     {"earn HourlyGift Gold 0", "source Gold 0 General Gold"}},
    {E::GoldChanged{ItemTypes::Dice, InfNumber(-1500.0)},
     {"spend Dice Gold 1500", "sink Gold 1500 General Gold"}},
    // The calls carry 32-bit amounts: larger changes are reported clamped.
    {E::GoldChanged{ItemTypes::EndGame, InfNumber(12.0, 3.0)},
     {"earn EndGame Gold 2147483647", "source Gold 2147483648 General Gold"}},
    {E::GoldChanged{ItemTypes::EnterMatch, -InfNumber(12.0, 3.0)},
     {"spend EnterMatch Gold 2147483648", "sink Gold 2147483648 General Gold"}},
    {E::LevelUp{2}, {"custom level_up current_level=2", "design LevelUp:Level_2 -1"}},
    {E::MatchStarted{PlayMode::Multi, YatzyType::Yatzy, 1, InfNumber(3000.0)},
     {"custom game_start play_mode=Multi game_mode=Yatzy room_id=1 bet_amount=3K",
      "design GameStart play_mode=Multi game_mode=Yatzy room_id=1 bet_amount=3K"}},
    {E::MatchStarted{PlayMode::Rooms, YatzyType::Yahtzee, 4, InfNumber(250.0)},
     {"custom game_start play_mode=Rooms game_mode=Yahtzee room_id=4 bet_amount=250",
      "design GameStart play_mode=Rooms game_mode=Yahtzee room_id=4 bet_amount=250"}},
    {E::MatchSettled{PlayMode::Solo, 0},
     {"custom complete_solo_win", "progression Complete Game Solo Win"}},
    {E::MatchSettled{PlayMode::Solo, 1},
     {"custom complete_solo_lose", "progression Complete Game Solo Lose"}},
    {E::MatchSettled{PlayMode::Multi, 0},
     {"custom complete_multi_win", "progression Complete Game Multi Win"}},
    {E::MatchSettled{PlayMode::Multi, 1},
     {"custom complete_multi_lose", "progression Complete Game Multi Lose"}},
    // A match in a room is one against the computer.
    {E::MatchSettled{PlayMode::Rooms, -1},
     {"custom complete_multi_tie", "progression Complete Game Multi Tie"}},
    {E::ResultShown{PlayMode::Solo, YatzyType::Yahtzee, 0},
     {"custom game_start play_mode=Solo game_mode=Yahtzee success=win",
      "design GameStart play_mode=Solo game_mode=Yahtzee success=win"}},
    {E::ResultShown{PlayMode::Multi, YatzyType::Yatzy, -1},
     {"custom game_start play_mode=Multi game_mode=Yatzy success=tie",
      "design GameStart play_mode=Multi game_mode=Yatzy success=tie"}},
    {E::ResultShown{PlayMode::Rooms, YatzyType::Yatzy, 1},
     {"custom game_start play_mode=Solo game_mode=Yatzy success=lose",
      "design GameStart play_mode=Solo game_mode=Yatzy success=lose"}},
    {E::DiceBought{2}, {"custom dice_buy dice_id=2", "design DiceBuy:Dice_2 -1"}},
    {E::TicketsChanged{MiniGameType::Spin, 2},
     {"earn Refresh Spin 2", "source Spin 2 MiniGame MiniGame_Spin"}},
    {E::TicketsChanged{MiniGameType::Scratch, -1},
     {"spend Scratch Scratch 1", "sink Scratch 1 MiniGame MiniGame_Scratch"}},
    {E::TicketsChanged{MiniGameType::SevenUp, 0},
     {"spend SevenUp SevenUp 0", "sink SevenUp 0 MiniGame MiniGame_SevenUp"}},
    {E::AdWatched{E::AdPlacement::ExtraRoll},
     {"custom rewarded_roll_watched", "design Rewarded_Roll_Watched -1"}},
    {E::AdWatched{E::AdPlacement::DiceSkin},
     {"custom dice_ad_watched", "design Dice_Ad_Watched -1"}},
    {E::AdWatched{E::AdPlacement::WheelSpin},
     {"custom mini_game_spin_ads", "design Spin_Ad_Reward -1"}},
    {E::AdWatched{E::AdPlacement::ScratchCards},
     {"custom mini_game_scratch_ads", "design Scratch_Ad_Reward -1"}},
    // The value goes on in micro-units; the sender converts it.
    {E::AdImpression{"house", "USD", 1234567}, {"impression house Rewarded [] [] USD 1234567"}},
    {E::MiniGameStarted{MiniGameType::Scratch},
     {"custom mini_game_scratch_start", "design Scratch_Start -1"}},
    {E::RecordsReplaced{}, {}},
    {E::SettingChanged{E::Setting::Sound, true}, {"custom toggle_Sound_True"}},
    {E::SettingChanged{E::Setting::Music, false}, {"custom toggle_Music_False"}},
    {E::SettingChanged{E::Setting::Notification, false}, {"custom toggle_Notification_False"}},
    {E::SettingChanged{E::Setting::Hints, true}, {"custom toggle_Hints_True"}},
    {E::SettingChanged{E::Setting::ShareUsage, true}, {"custom toggle_ShareUsage_True"}},
    {E::TutorialBegun{}, {}},
    {E::TutorialEnded{true}, {"custom complete_tutorial", "design Complete_Tutorial -1"}},
    {E::TutorialEnded{false}, {"custom exit_tutorial", "design exit_Tutorial -1"}},
    {E::ButtonPressed{E::Button::PlayNow},
     {"custom play_now_pressed", "design Play_Pressed:Play_Now -1"}},
    {E::ButtonPressed{E::Button::PlayRooms},
     {"custom play_rooms_pressed", "design Play_Pressed:Play_Rooms -1"}},
    {E::ButtonPressed{E::Button::PlaySolo},
     {"custom play_solo_pressed", "design Play_Pressed:Play_Solo -1"}},
    {E::ButtonPressed{E::Button::WatchAndEarn},
     {"custom watch_earn_clicked", "design Watch_Earn_Clicked -1"}},
    {E::ButtonPressed{E::Button::DiceStore},
     {"custom dice_store_open", "design Dice_Store_Open -1"}},
    {E::ButtonPressed{E::Button::Settings},
     {"custom settings_opened", "design Settings_Opened -1"}},
    {E::ButtonPressed{E::Button::HourlyGift},
     {"custom hourly_gift_claimed", "design Hourly_Gift_Claimed -1"}},
    {E::ButtonPressed{E::Button::BackToMenu}, {"custom menu_clicked", "design Menu_Clicked -1"}},
    {E::ButtonPressed{E::Button::NewGame},
     {"custom new_game_clicked", "design NewGame_Clicked -1"}},
    {E::ButtonPressed{E::Button::LeaveMatch}, {"custom game_leave", "design GameLeave -1"}},
    {E::ButtonPressed{E::Button::WheelSpin},
     {"custom mini_game_spin_start", "design SpinStart -1"}},
    {E::ButtonPressed{E::Button::SevenUpRoll},
     {"custom mini_game_seven_start", "design Seven_Start -1"}},
    {E::CloudSynced{E::CloudStep::SignIn}, {"custom cloud_sign_in", "design CloudSignIn -1"}},
    {E::CloudSynced{E::CloudStep::Load}, {"custom cloud_load", "design Cloud_Load -1"}},
    {E::CloudSynced{E::CloudStep::Save}, {"custom cloud_save", "design Cloud_Save -1"}},
    {E::AdWatched{E::AdPlacement::SevenUp},
     {"custom mini_game_seven_ads", "design Seven_Ad_Reward -1"}},
    {E::ChatLinePicked{4},
     {"custom chat_clicked dialog_index=4", "design Chat_Clicked:Dialog_4 -1"}},
    {E::CountryPreferred{}, {"custom preferred_country", "design PreferredCountry -1"}},
};

TEST(AnalyticsCatalogue, EachEventMakesExactlyItsCallsInOrder) {
    std::set<size_t> kinds;
    for (const Row& row : kCatalogue) {
        Testing::RecordingAnalytics sink;
        Report(row.Event, sink);
        EXPECT_EQ(sink.Lines, row.Calls) << "event #" << row.Event.index();
        kinds.insert(row.Event.index());
    }
    // A new kind of event needs its row here, even when it makes no call.
    for (size_t kind = 0; kind < std::variant_size_v<E::GameEvent>; ++kind) {
        EXPECT_TRUE(kinds.contains(kind)) << "no row for event #" << kind;
    }
}

TEST(AnalyticsCatalogue, TheReporterPassesTheBusOnWhileItLives) {
    E::EventBus bus;
    Testing::RecordingAnalytics sink;
    std::optional<AnalyticsReporter> reporter(std::in_place, bus, sink);
    bus.Raise(E::LevelUp{3});
    bus.Raise(E::DiceBought{1});
    EXPECT_EQ(sink.Lines, (Lines{"custom level_up current_level=3", "design LevelUp:Level_3 -1",
                                 "custom dice_buy dice_id=1", "design DiceBuy:Dice_1 -1"}));
    reporter.reset();
    bus.Raise(E::LevelUp{4});
    EXPECT_EQ(sink.Lines.size(), 4u);
}

}  // namespace
}  // namespace Tesk::Analytics
