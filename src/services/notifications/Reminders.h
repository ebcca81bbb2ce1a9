#pragma once

#include <vector>

#include "core/minigames/MiniGames.h"

namespace Tesk::Notifications {

/// The reminders the game plans for the player: today, that a mini-game's tickets are back.
class IReminders {
public:
    virtual ~IReminders() = default;

    /// Plans the mini-games' reminders again, replacing those planned before: one for each game
    /// in `refills` (those without tickets) at the time its tickets refill.
    virtual void PlanMiniGames(const std::vector<MiniGames::RefillTime>& refills) = 0;
};

/// The game without reminders: nothing is planned. It keeps the last plan, so tests can read
/// it.
class NoReminders final : public IReminders {
public:
    void PlanMiniGames(const std::vector<MiniGames::RefillTime>& refills) override {
        LastPlan = refills;
        ++Plans;
    }

    std::vector<MiniGames::RefillTime> LastPlan;
    int Plans = 0;
};

}  // namespace Tesk::Notifications
