#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "core/events/GameEvents.h"
#include "services/analytics/AnalyticsCatalogue.h"
#include "services/analytics/DesktopAnalytics.h"
#include "services/analytics/FileAnalytics.h"
#include "services/analytics/TelemetryController.h"
#include "support/TempDir.h"

namespace {

namespace A = Tesk::Analytics;

A::DesktopAnalytics::Options ReportingInto(const std::filesystem::path& folder) {
    A::DesktopAnalytics::Options options;
    options.Folder = folder;
    options.Reporting = [] { return true; };
    options.CrashHandler = false;
    options.MaxFileBytes = 64u << 20;
    return options;
}

// What a send costs the frame once the service is ready: the gate, the line, the hand-over to
// the file's thread.
void BM_AnalyticsSendOnTheMainThread(benchmark::State& state) {
    Tesk::Testing::TempDir dir;
    A::DesktopAnalytics analytics(ReportingInto(dir.Path));
    analytics.Start();
    while (!analytics.Telemetry().Ready()) {
        std::this_thread::yield();
    }
    for (auto _ : state) {
        analytics.SendCustomEvent("level_up", "current_level", "", A::kNoDouble, 12);
        // The writer drains in batches; a full queue would drop lines and flatter the figure.
        if ((state.iterations() & 4095) == 0) {
            state.PauseTiming();
            analytics.FlushFiles();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsSendOnTheMainThread);

// One game event through the catalogue (a gold change: an earn event and a resource event).
void BM_AnalyticsGoldChangeThroughTheCatalogue(benchmark::State& state) {
    Tesk::Testing::TempDir dir;
    A::DesktopAnalytics analytics(ReportingInto(dir.Path));
    analytics.Start();
    while (!analytics.Telemetry().Ready()) {
        std::this_thread::yield();
    }
    const Tesk::Events::GameEvent event =
        Tesk::Events::GoldChanged{A::ItemTypes::EndGame, Tesk::InfNumber(200.0)};
    for (auto _ : state) {
        A::Report(event, analytics);
        if ((state.iterations() & 2047) == 0) {
            state.PauseTiming();
            analytics.FlushFiles();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AnalyticsGoldChangeThroughTheCatalogue);

// 1,000 events queued before the service was ready, from its check to the last one written:
// the worker's flush through the senders and the file.
void BM_AnalyticsFlushOfAThousandQueuedEvents(benchmark::State& state) {
    Tesk::Testing::TempDir dir;
    const A::CustomParams params{{"play_mode", "game_mode"}, {"Multi", "Yatzy"}};
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(dir.Path / "p.jsonl");
        A::JsonLinesFile file({dir.Path / "p.jsonl", 64u << 20});
        A::EventStamper stamper("bench");
        A::FileTelemetryService service(file, stamper);
        A::ReportingGate gate([] { return true; });
        auto telemetry = std::make_unique<A::TelemetryController>(service, gate, A::DeviceFacts{});
        for (int i = 0; i < 250; ++i) {
            telemetry->SendCustomEvent("level_up", "current_level", "", A::kNoDouble, i);
            telemetry->SendCustomEventParam("game_start", &params);
            telemetry->SendMoneyEarnEvent(A::ItemTypes::EndGame, A::Currency::Gold, 200);
            telemetry->SendMoneySpendEvent(A::ItemTypes::EnterMatch, A::Currency::Gold, 100);
        }
        state.ResumeTiming();
        telemetry->InitTelemetry();
        telemetry.reset();  // the check and the flush are done
        file.Flush();       // and every line is written
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AnalyticsFlushOfAThousandQueuedEvents)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
