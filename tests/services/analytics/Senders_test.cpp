#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/log/Log.h"
#include "engine/services/MainThreadQueue.h"
#include "services/analytics/AnalyticsController.h"
#include "services/analytics/TelemetryController.h"

namespace Tesk::Analytics {
namespace {

using Lines = std::vector<std::string>;

std::string Text(const ParamValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        return *s;
    }
    if (const auto* d = std::get_if<double>(&v)) {
        std::string t = std::to_string(*d);
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.') {
            t.pop_back();
        }
        return "#" + t;
    }
    return "i" + std::to_string(std::get<int64_t>(v));
}

std::string Line(std::string head, const Params& params) {
    for (const Param& p : params) {
        head += " " + p.Name + "=" + Text(p.Value);
    }
    return head;
}

/// The primary service, writing down what reaches it; its check waits for the test.
class FakeTelemetry : public ITelemetryService {
public:
    std::string CheckDependencies() override { return _answer.get_future().get(); }
    void LogEvent(std::string_view name, const Params& params) override {
        Add(Line(std::string(name), params));
    }
    void RecordException(std::string_view what) override { Add("exception " + std::string(what)); }
    void Log(std::string_view line) override { Add("log " + std::string(line)); }
    void SetCustomKey(std::string_view k, std::string_view v) override {
        Add("key " + std::string(k) + "=" + std::string(v));
    }
    /// The check's answer: "" ready, else the status.
    void Answer(std::string status) { _answer.set_value(std::move(status)); }
    Lines Taken() {
        const std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    void Add(std::string line) {
        const std::lock_guard lock(_mutex);
        _lines.push_back(std::move(line));
    }
    std::promise<std::string> _answer;
    std::mutex _mutex;
    Lines _lines;
};

class FakeDesign : public IDesignService {
public:
    void Design(std::string_view name, std::optional<float> value, const Params& f) override {
        Lines.push_back(
            Line("design " + std::string(name) +
                     (value ? " value=" + std::to_string(static_cast<int>(*value)) : ""),
                 f));
    }
    void Resource(ResourceFlow flow, std::string_view c, float a, std::string_view t,
                  std::string_view id) override {
        Lines.push_back(std::string(flow == ResourceFlow::Source ? "source " : "sink ") +
                        std::string(c) + " " + std::to_string(static_cast<int>(a)) + " " +
                        std::string(t) + " " + std::string(id));
    }
    void Progression(std::string_view s, const std::vector<std::string>& levels,
                     std::optional<int32_t> score) override {
        std::string line = "progression " + std::string(s);
        for (const std::string& l : levels) {
            line += " " + l;
        }
        Lines.push_back(line + (score ? " score=" + std::to_string(*score) : ""));
    }
    void Error(ErrorSeverity s, std::string_view m) override {
        Lines.push_back("error " + std::to_string(static_cast<int>(s)) + " " + std::string(m));
    }
    Analytics::Lines Lines;
};

class LogCapture {
public:
    LogCapture() {
        Log::SetSink([this](LogLevel, std::string_view text) { Lines.emplace_back(text); });
    }
    ~LogCapture() { Log::SetSink({}); }
    std::vector<std::string> Lines;
};

const DeviceFacts kDevice{"English", "Linux 6.1", 1080, 2400, 7822};

class TelemetryTest : public ::testing::Test {
protected:
    bool reporting = true;
    ReportingGate gate{[this] { return reporting; }};
    FakeTelemetry service;
    LogCapture log;
    Engine::MainThreadQueue mainThread;
    std::optional<TelemetryController> telemetry{std::in_place, service, gate, kDevice,
                                                 &mainThread};

    /// Starts the service and lets its check answer; returns once the start's worker is done
    /// (the controller is gone then).
    Lines StartAndFinish(std::string status = "") {
        telemetry->InitTelemetry();
        service.Answer(std::move(status));
        telemetry.reset();
        return service.Taken();
    }
    /// Starts the service and waits for its first flush (the device facts).
    void MakeReady() {
        telemetry->InitTelemetry();
        service.Answer("");
        while (service.Taken().empty()) {
            std::this_thread::yield();
        }
    }
};

TEST_F(TelemetryTest, ANamedEventTakesTheFirstValueThatIsThere) {
    MakeReady();
    struct Case {
        const char* param;
        const char* text;
        double number;
        int32_t integer;
        const char* sent;  // nullptr: nothing
    };
    const Case cases[] = {
        {"", "", kNoDouble, kNoInt, "play_now_pressed"},
        {"", "ignored", 2.5, 3, "play_now_pressed"},
        {"current_level", "", kNoDouble, 12, "play_now_pressed current_level=i12"},
        {"p", "text", 2.5, 3, "play_now_pressed p=text"},
        {"p", "", 2.5, 3, "play_now_pressed p=#2.5"},
        {"p", "", kNoDouble, kNoInt, nullptr},
    };
    for (const Case& c : cases) {
        const size_t before = service.Taken().size();
        telemetry->SendCustomEvent("play_now_pressed", c.param, c.text, c.number, c.integer);
        const Lines taken = service.Taken();
        if (c.sent == nullptr) {
            EXPECT_EQ(taken.size(), before) << c.param;
        } else {
            ASSERT_EQ(taken.size(), before + 1) << c.sent;
            EXPECT_EQ(taken.back(), c.sent);
        }
    }
    EXPECT_EQ(log.Lines,
              std::vector<std::string>{"Cannot send an event with parameter without its value!"});
}

TEST_F(TelemetryTest, MoneyAndAdImpressionsNameTheirFieldsOnlyWhenGiven) {
    MakeReady();
    const size_t first = service.Taken().size();
    telemetry->SendMoneyEarnEvent(ItemTypes::HourlyGift, Currency::Gold, 500);
    telemetry->SendMoneySpendEvent(ItemTypes::Dice, Currency::Gold, 1500);
    telemetry->SendMoneySpendEvent(ItemTypes::Scratch, Currency::Scratch, 1);
    telemetry->SendMoneyEarnEvent(ItemTypes::None, Currency::None, kNoDouble);
    telemetry->SendMoneyEarnEvent(ItemTypes::NoGoldReward, Currency::None, kNoDouble);
    telemetry->SendAdImpressionEvent("House", "Rewarded", "", "", "USD", 1234567);
    telemetry->SendAdImpressionEvent("", "", "", "", "", kNoDouble);
    const Lines taken = service.Taken();
    EXPECT_EQ(
        Lines(taken.begin() + static_cast<ptrdiff_t>(first), taken.end()),
        (Lines{
            "earn_virtual_currency item_name=hourlyGift virtual_currency_name=gold value=#500",
            "spend_virtual_currency item_name=Dice virtual_currency_name=Gold value=#1500",
            "spend_virtual_currency item_name=Scratch virtual_currency_name=Scratch value=#1",
            "earn_virtual_currency",
            "earn_virtual_currency item_name=noGoldReward",
            "ad_impression ad_platform=House ad_format=Rewarded currency=USD value=#1.234567",
            "ad_impression",
        }));
}

TEST_F(TelemetryTest, EventsBeforeTheServiceIsReadyArriveKindByKindInTheirOrder) {
    telemetry->SendMoneySpendEvent(ItemTypes::EnterMatch, Currency::Gold, 100);
    telemetry->SendTutorialEndEvent();
    telemetry->SendCustomEvent("a", "", "", kNoDouble, kNoInt);
    telemetry->SendAdImpressionEvent("House", "", "", "", "", 2'000'000);
    telemetry->SendMoneyEarnEvent(ItemTypes::EndGame, Currency::Gold, 200);
    const CustomParams params{{"play_mode"}, {"Solo"}};
    telemetry->SendCustomEventParam("game_start", &params);
    telemetry->SendTutorialStartEvent();
    telemetry->SendCustomEvent("b", "dice_id", "", kNoDouble, 4);
    telemetry->SendCustomEventParam("bare", nullptr);
    // The crash reporter waits for nothing: before the service is ready it is dropped.
    telemetry->SetCrashLog("early");
    telemetry->SendException("early");
    EXPECT_TRUE(service.Taken().empty());
    EXPECT_EQ(StartAndFinish(),
              (Lines{
                  "a",
                  "b dice_id=i4",
                  "game_start play_mode=Solo",
                  "bare",
                  // The device facts were asked for on the worker before the service was ready.
                  "user_metadata language=English operating_system=Linux 6.1 "
                  "screen_size=2400x1080 device_memory=7822",
                  "earn_virtual_currency item_name=endGame virtual_currency_name=gold value=#200",
                  "spend_virtual_currency item_name=EnterMatch virtual_currency_name=Gold "
                  "value=#100",
                  "ad_impression ad_platform=House value=#2",
                  "tutorial_begin",
                  "tutorial_complete",
              }));
}

TEST_F(TelemetryTest, TheGateDropsEventsAtTheSendAndAgainAtTheFlush) {
    reporting = false;
    telemetry->SendCustomEvent("dropped", "", "", kNoDouble, kNoInt);
    telemetry->SendTutorialStartEvent();
    reporting = true;
    telemetry->SendCustomEvent("queued", "", "", kNoDouble, kNoInt);
    // The player stops reporting before the flush: what waited is dropped then.
    reporting = false;
    gate.Refresh();
    EXPECT_EQ(StartAndFinish(), Lines{});
}

TEST_F(TelemetryTest, AFailedCheckKeepsEverythingQueuedAndSaysWhy) {
    telemetry->SendCustomEvent("kept", "", "", kNoDouble, kNoInt);
    telemetry->InitTelemetry();
    service.Answer("unavailable (3)");
    telemetry.reset();
    EXPECT_EQ(service.Taken(), Lines{});
    // The worker's error reaches the log on the main thread.
    EXPECT_TRUE(log.Lines.empty());
    mainThread.Drain();
    EXPECT_EQ(log.Lines, std::vector<std::string>{
                             "Could not resolve all analytics dependencies: unavailable (3)"});
}

TEST_F(TelemetryTest, TheCrashReporterPassesOnOnceReadyWhateverTheGate) {
    MakeReady();
    reporting = false;
    telemetry->SetCrashLog("line");
    telemetry->SetCrashKeyValue("scene", "2_Game");
    telemetry->SendException("bad");
    telemetry->SendCustomEvent("dropped", "", "", kNoDouble, kNoInt);
    const Lines taken = service.Taken();
    EXPECT_EQ(Lines(taken.end() - 3, taken.end()),
              (Lines{"log line", "key scene=2_Game", "exception bad"}));
}

TEST_F(TelemetryTest, DiscardedEventsAreNeverSent) {
    telemetry->SendCustomEvent("a", "", "", kNoDouble, kNoInt);
    telemetry->SendTutorialStartEvent();
    telemetry->DiscardPending();
    reporting = false;  // and the device facts with them
    gate.Refresh();
    EXPECT_EQ(StartAndFinish(), Lines{});
}

TEST(AnalyticsControllerTest, FormsOfTheSecondaryServicesEvents) {
    bool reporting = true;
    ReportingGate gate([&] { return reporting; });
    FakeDesign service;
    AnalyticsController design(service, gate);
    EXPECT_EQ(AnalyticsController::Instance(), &design);
    design.SendDesignEvent("GameLeave");
    design.SendDesignEvent("Score", 12.0f);
    design.SendDesignEvent("GameStart", {"play_mode", "game_mode"}, {"Solo", "Yatzy"});
    design.SendProgressionEvent("Complete", "Game", "", "", -1);
    design.SendProgressionEvent("Complete", "Game", "Solo", "", 250);
    design.SendProgressionEvent("Complete", "Game", "Multi", "Win");
    // The third level alone still sends all three.
    design.SendProgressionEvent("Complete", "Game", "", "Tie");
    design.SendResourcesEvent(ResourceFlow::Sink, "Gold", 1500, "General", "Gold");
    design.SendPayoutEvent("Wheel", 5000, 0, 250);
    design.SendErrorEvent(ErrorSeverity::Warning, "slow");
    reporting = false;
    design.SendDesignEvent("Dropped");
    design.SendPayoutEvent("Wheel", 1, 2, 3);
    design.SendDesignEventUngated("Cloud_Save");
    EXPECT_EQ(service.Lines,
              (Lines{
                  "design GameLeave",
                  "design Score value=12",
                  "design GameStart play_mode=Solo game_mode=Yatzy",
                  "progression Complete Game",
                  "progression Complete Game Solo score=250",
                  "progression Complete Game Multi Win",
                  "progression Complete Game  Tie",
                  "sink Gold 1500 General Gold",
                  "design Wheel:earned_reward Current_money=5000 Bet_amount=0 Payout=250",
                  "error 2 slow",
                  "design Cloud_Save",
              }));
}

}  // namespace
}  // namespace Tesk::Analytics
