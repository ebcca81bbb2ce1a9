#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/AppContext.h"
#include "app/minigames/MiniGameHub.h"

namespace Tesk::Testing {

/// The hub as a game sees it, writing down what it is asked: a game's view tested on its own.
/// A test's own hub derives from it to check the calls of its game.
class RecordingHub : public App::IMiniGameHub {
public:
    RecordingHub(App::AppContext& context, std::string timeText)
        : _context(context), _timeText(std::move(timeText)) {}

    struct Prize {
        bool Active;
        int64_t Amount;
        size_t From;
        Analytics::ItemTypes Type;
    };

    void OnStartedMiniGame() override { ++Started; }
    void SetPrizeText(bool active, int64_t prize, std::vector<Engine::Vec2> from,
                      Analytics::ItemTypes type) override {
        Prizes.push_back({active, prize, from.size(), type});
    }
    void DisableWinText() override {}
    void KeepDecidedPrize(MiniGameType /*game*/, int64_t prize) override { Kept.push_back(prize); }
    void SetLastPlayTime(MiniGameType /*game*/) override { ++LastPlays; }
    void StartCountdown(MiniGameType /*game*/) override { ++Countdowns; }
    std::string TimeText(MiniGameType /*game*/) const override { return _timeText; }
    void ResetNotifications() override { ++Reminders; }
    Signal<MiniGameType, const std::string&>& CountdownChanged() override { return Changed; }
    App::AppContext& Context() override { return _context; }

    std::vector<Prize> Prizes;
    std::vector<int64_t> Kept;
    int Started = 0;
    int LastPlays = 0;
    int Countdowns = 0;
    int Reminders = 0;
    Signal<MiniGameType, const std::string&> Changed;

private:
    App::AppContext& _context;
    std::string _timeText;
};

}  // namespace Tesk::Testing
