#include "core/reminders/ReminderPlan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/math/Random.h"
#include "core/save/MinigameData.h"

namespace Tesk::Reminders {
namespace {

constexpr double kNow = 1767225600.0;  // 2026-01-01 00:00 UTC

std::vector<Reminder> Generals() {
    return {{NotifType::General, kNow + 10800.0},
            {NotifType::General, kNow + 86400.0},
            {NotifType::General, kNow + 172800.0}};
}

TEST(ReminderPlan, AGameIsRemindedOfOnceItsFullSetIsBrokenInto) {
    struct Case {
        const char* what;
        int32_t spin, scratch, sevenUp;
        std::vector<Reminder> games;
    };
    const Case cases[] = {
        {"every set full", 1, 2, 5, {}},
        {"tickets from ads above the set", 3, 5, 10, {}},
        {"seven up at four", 1, 2, 4, {{NotifType::SevenUp, 1000.0 + 9000.0}}},
        {"scratch cards at one", 1, 1, 5, {{NotifType::Scratch, 2000.0 + 21600.0}}},
        {"no spin", 0, 2, 5, {{NotifType::Spin, 3000.0 + 21600.0}}},
        {"all three spent",
         0,
         0,
         0,
         {{NotifType::SevenUp, 10000.0},
          {NotifType::Scratch, 23600.0},
          {NotifType::Spin, 24600.0}}},
    };
    for (const Case& c : cases) {
        Save::MinigameData data;
        data.Spin = c.spin;
        data.Scratch = c.scratch;
        data.SevenUp = c.sevenUp;
        data.LastSevenUpTime = 1000.0;
        data.LastScratchTime = 2000.0;
        data.LastSpinTime = 3000.0;
        std::vector<Reminder> expected = c.games;
        for (const Reminder& general : Generals()) {
            expected.push_back(general);
        }
        // The moments above are long past on kNow: they are handed on as they are.
        EXPECT_EQ(PlanReminders(data, kNow), expected) << c.what;
    }
}

TEST(ReminderPlan, EveryWordingHasAnIdThatReadsBackAndNothingElseReads) {
    std::set<std::string> ids;
    for (const NotifType type :
         {NotifType::General, NotifType::Spin, NotifType::Scratch, NotifType::SevenUp}) {
        for (int32_t title = 0; title < static_cast<int32_t>(TitleKeys(type).size()); ++title) {
            for (int32_t text = 0; text < static_cast<int32_t>(TextKeys(type).size()); ++text) {
                const std::string id = ReminderId({type, title, text});
                EXPECT_EQ(ParseReminderId(id), (Wording{type, title, text})) << id;
                ids.insert(id);
            }
        }
    }
    EXPECT_EQ(ids.size(), 5U * 2 + 5 * 2 + 5 * 2 + 3 * 2);
    for (const char* bad : {"", "spin", "spin.1", "spin.1.", "spin.5.0", "sevenup.3.0", "spin.0.2",
                            "spin.-1.0", "wheel.0.0", "spin.0.0.0", "spin.0.0 ", "spin..0"}) {
        EXPECT_FALSE(ParseReminderId(bad).has_value()) << bad;
    }
    EXPECT_EQ(ReminderId({static_cast<NotifType>(9), 0, 0}), "");
    EXPECT_TRUE(TitleKeys(static_cast<NotifType>(9)).empty());
}

TEST(ReminderPlan, DrawsReachEveryTitleAndTextOfTheType) {
    Random random(7);
    std::set<int32_t> titles;
    std::set<int32_t> texts;
    for (int i = 0; i < 200; ++i) {
        const Wording w = DrawWording(NotifType::SevenUp, random);
        titles.insert(w.Title);
        texts.insert(w.Text);
    }
    EXPECT_EQ(titles, (std::set<int32_t>{0, 1, 2}));
    EXPECT_EQ(texts, (std::set<int32_t>{0, 1}));
}

TEST(ReminderPlan, AnIntentOpensTheGameItAnnouncedOrTheMenu) {
    EXPECT_EQ(IntentOf(NotifType::General), "intent");
    EXPECT_EQ(GameOfIntent(IntentOf(NotifType::General)), MiniGameType::None);
    EXPECT_EQ(GameOfIntent(IntentOf(NotifType::Spin)), MiniGameType::Spin);
    EXPECT_EQ(GameOfIntent(IntentOf(NotifType::Scratch)), MiniGameType::Scratch);
    EXPECT_EQ(GameOfIntent(IntentOf(NotifType::SevenUp)), MiniGameType::SevenUp);
    EXPECT_EQ(GameOfIntent("intent:general"), MiniGameType::None);
    EXPECT_EQ(GameOfIntent("intent:dice"), MiniGameType::None);
}

}  // namespace
}  // namespace Tesk::Reminders
