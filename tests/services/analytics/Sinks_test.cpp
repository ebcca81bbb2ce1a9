#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/analytics/CrashReporter.h"
#include "services/analytics/DesktopAnalytics.h"
#include "services/analytics/HttpSender.h"
#include "services/analytics/JsonLinesFile.h"
#include "support/LocalHttpServer.h"

namespace Tesk::Analytics {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/yatzy-analytics-XXXXXX";
        _path = ::mkdtemp(name);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& operator*() const { return _path; }
    fs::path operator/(const char* name) const { return _path / name; }

private:
    fs::path _path;
};

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<nlohmann::json> ReadEvents(const fs::path& path) {
    std::vector<nlohmann::json> events;
    for (const std::string& line : ReadLines(path)) {
        events.push_back(nlohmann::json::parse(line));
    }
    return events;
}

TEST(JsonLinesFileTest, RotatesSoTheTwoFilesStayBoundedAndKeepTheNewestWholeLines) {
    TempDir dir;
    {
        JsonLinesFile file({dir / "e.jsonl", 1000});
        for (int i = 0; i < 200; ++i) {
            file.Append("{\"n\":" + std::to_string(i) + ",\"pad\":\"" + std::string(30, 'x') +
                        "\"}");
        }
    }
    const auto older = ReadEvents(dir / "e.jsonl.1");
    const auto newer = ReadEvents(dir / "e.jsonl");
    EXPECT_LE(fs::file_size(dir / "e.jsonl"), 1000u);
    EXPECT_LE(fs::file_size(dir / "e.jsonl.1"), 1000u);
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    // One run of the latest lines, without a gap at the rotation.
    std::vector<int> numbers;
    for (const auto* part : {&older, &newer}) {
        for (const nlohmann::json& e : *part) {
            numbers.push_back(e["n"].get<int>());
        }
    }
    EXPECT_EQ(numbers.back(), 199);
    for (size_t i = 1; i < numbers.size(); ++i) {
        EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
    }
}

TEST(EventLineTest, EscapesTextAndWritesNumbersExactly) {
    const std::string line = EventLine({"r", 7, 1.5}, "primary", "event", "n\"a\\me",
                                       {{"text", std::string("tab\tnl\n\x01 \xff end")},
                                        {"d", 1.234567},
                                        {"i", int64_t{-3}},
                                        {"inf", kNoDouble * 10}});
    const nlohmann::json e = nlohmann::json::parse(line);
    EXPECT_EQ(e["id"], "r-7");
    EXPECT_EQ(e["name"], "n\"a\\me");
    EXPECT_EQ(e["params"]["text"], "tab\tnl\n\x01 \xef\xbf\xbd end");
    EXPECT_EQ(e["params"]["d"].get<double>(), 1.234567);
    EXPECT_EQ(e["params"]["i"], -3);
    EXPECT_TRUE(e["params"]["inf"].is_null());
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

/// An endpoint whose answers the test scripts, keeping every batch it took.
struct ScriptedEndpoint {
    std::mutex mutex;
    long status = 200;
    std::vector<std::vector<std::string>> batches;  // event ids
    int posts = 0;

    HttpSender::Transport Transport() {
        return [this](const std::string&, const std::string& body, std::chrono::milliseconds) {
            const std::lock_guard lock(mutex);
            ++posts;
            if (status == 0) {
                return HttpSender::Answer{0, "Connection refused"};
            }
            if (status == 200) {
                std::vector<std::string> ids;
                const nlohmann::json batch = nlohmann::json::parse(body);
                for (const nlohmann::json& e : batch["events"]) {
                    ids.push_back(e["id"]);
                }
                batches.push_back(ids);
            }
            return HttpSender::Answer{status, ""};
        };
    }
    std::vector<std::string> Ids() {
        const std::lock_guard lock(mutex);
        std::vector<std::string> all;
        for (const auto& b : batches) {
            all.insert(all.end(), b.begin(), b.end());
        }
        return all;
    }
};

std::string Event(int n) {
    return EventLine({"run", static_cast<uint64_t>(n), 0.0}, "primary", "event", "e", {});
}

std::vector<std::string> IdsFrom(int first, int last) {
    std::vector<std::string> ids;
    for (int i = first; i <= last; ++i) {
        ids.push_back("run-" + std::to_string(i));
    }
    return ids;
}

HttpSender::Options SenderOptions(const TempDir& dir, ScriptedEndpoint& endpoint) {
    HttpSender::Options o;
    o.Endpoint = "http://127.0.0.1:1/events";
    o.Outbox = dir / "outbox.jsonl";
    o.Post = endpoint.Transport();
    o.BatchEvents = 4;
    o.FirstRetry = 20ms;
    o.MaxRetry = 80ms;
    return o;
}

TEST(HttpSenderTest, OfflineEventsSurviveARestartAndArriveOnceInBatches) {
    TempDir dir;
    ScriptedEndpoint endpoint;
    endpoint.status = 0;
    {
        HttpSender sender(SenderOptions(dir, endpoint));
        for (int i = 1; i <= 6; ++i) {
            sender.Enqueue(Event(i));
        }
        ASSERT_TRUE(sender.WaitSettled(5s));
        // Retries come after the back-off, not in a loop.
        ASSERT_TRUE(sender.WaitSettled(5s));
        EXPECT_EQ(sender.Status().Waiting, 6u);
        EXPECT_GE(sender.Status().FailedPosts, 2u);
    }
    EXPECT_EQ(ReadLines(dir / "outbox.jsonl").size(), 6u);
    endpoint.status = 200;
    {
        HttpSender sender(SenderOptions(dir, endpoint));
        sender.Enqueue(Event(7));
        while (sender.Status().Waiting > 0) {
            ASSERT_TRUE(sender.WaitSettled(5s));
        }
        EXPECT_EQ(sender.Status().Sent, 7u);
    }
    EXPECT_EQ(endpoint.Ids(), IdsFrom(1, 7));
    for (const auto& batch : endpoint.batches) {
        EXPECT_LE(batch.size(), 4u);
    }
    EXPECT_TRUE(ReadLines(dir / "outbox.jsonl").empty());
}

TEST(HttpSenderTest, ABatchTheEndpointRefusesForGoodIsDroppedAndBusyOnesAreRetried) {
    TempDir dir;
    ScriptedEndpoint endpoint;
    HttpSender::Options options = SenderOptions(dir, endpoint);
    options.BatchEvents = 10;
    endpoint.status = 503;
    HttpSender sender(options);
    sender.Enqueue(Event(1));
    ASSERT_TRUE(sender.WaitSettled(5s));
    EXPECT_EQ(sender.Status().Waiting, 1u);
    {
        const std::lock_guard lock(endpoint.mutex);
        endpoint.status = 400;
    }
    sender.RetryNow();
    while (sender.Status().Waiting > 0) {
        ASSERT_TRUE(sender.WaitSettled(5s));
    }
    EXPECT_EQ(sender.Status().Dropped, 1u);
    EXPECT_EQ(sender.Status().Sent, 0u);
}

TEST(HttpSenderTest, TheOutboxKeepsOnlyTheNewestEventsAndDiscardEmptiesIt) {
    TempDir dir;
    ScriptedEndpoint endpoint;
    endpoint.status = 0;
    HttpSender::Options options = SenderOptions(dir, endpoint);
    options.MaxEvents = 3;
    options.FirstRetry = 10s;
    {
        HttpSender sender(options);
        for (int i = 1; i <= 5; ++i) {
            sender.Enqueue(Event(i));
        }
        ASSERT_TRUE(sender.WaitSettled(5s));
    }
    std::vector<std::string> ids;
    for (const std::string& line : ReadLines(dir / "outbox.jsonl")) {
        ids.push_back(nlohmann::json::parse(line)["id"]);
    }
    EXPECT_EQ(ids, IdsFrom(3, 5));
    HttpSender sender(options);
    sender.Discard();
    ASSERT_TRUE(sender.WaitSettled(5s));
    EXPECT_EQ(sender.Status().Waiting, 0u);
    EXPECT_FALSE(fs::exists(dir / "outbox.jsonl"));
}

/// The events of each request a server took, by id.
std::vector<std::vector<std::string>> BatchesOf(
    const std::vector<Tesk::Test::ServedRequest>& requests) {
    std::vector<std::vector<std::string>> batches;
    for (const Tesk::Test::ServedRequest& r : requests) {
        std::vector<std::string> ids;
        const nlohmann::json batch = nlohmann::json::parse(r.Body);
        for (const nlohmann::json& e : batch["events"]) {
            ids.push_back(e["id"]);
        }
        batches.push_back(ids);
    }
    return batches;
}

TEST(HttpSenderTest, ALocalServerTakesEachBatchOnceThroughAnOutageAndARestart) {
    TempDir dir;
    std::mutex mutex;
    int answered = 0;
    // The second post meets a server error, every other one is taken.
    Tesk::Test::LocalHttpServer server([&](const Tesk::Test::ServedRequest&) {
        const std::lock_guard lock(mutex);
        return Tesk::Test::ScriptedAnswer{++answered == 2 ? 500 : 204, {}, ""};
    });
    HttpSender::Options options;
    options.Outbox = dir / "outbox.jsonl";
    options.Post = HttpSender::HttpTransport();
    options.BatchEvents = 3;
    options.FirstRetry = 20ms;
    options.MaxRetry = 40ms;
    // Nobody listens: connections are refused.
    options.Endpoint = "http://127.0.0.1:" + std::to_string(Tesk::Test::UnusedPort()) + "/events";
    {
        HttpSender sender(options);
        for (int i = 1; i <= 4; ++i) {
            sender.Enqueue(Event(i));
        }
        ASSERT_TRUE(sender.WaitSettled(10s));
        EXPECT_EQ(sender.Status().Waiting, 4u);
    }
    options.Endpoint = server.Url("/events");
    {
        HttpSender sender(options);
        sender.Enqueue(Event(5));
        sender.Enqueue(Event(6));
        sender.Enqueue(Event(7));
        while (sender.Status().Waiting > 0) {
            ASSERT_TRUE(sender.WaitSettled(10s));
        }
        EXPECT_EQ(sender.Status().Sent, 7u);
    }
    const std::vector<Tesk::Test::ServedRequest> requests = server.Requests();
    for (const Tesk::Test::ServedRequest& r : requests) {
        EXPECT_EQ(r.Method, "POST");
        EXPECT_EQ(r.Target, "/events");
        EXPECT_EQ(r.Header("content-type"), "application/json");
    }
    // The batch the error met comes again, whole; after it the rest, in order.
    using Batches = std::vector<std::vector<std::string>>;
    EXPECT_EQ(BatchesOf(requests), (Batches{{"run-1", "run-2", "run-3"},
                                            {"run-4", "run-5", "run-6"},
                                            {"run-4", "run-5", "run-6"},
                                            {"run-7"}}));
    EXPECT_TRUE(ReadLines(dir / "outbox.jsonl").empty());
}

TEST(CrashReporterTest, KeepsTheNewestLinesOldestFirstAndTheKeys) {
    TempDir dir;
    CrashReporter crash(*dir);
    for (int i = 0; i < 40; ++i) {
        crash.AddLog("line " + std::to_string(i));
    }
    crash.AddLog("two\nlines " + std::string(500, 'x'));
    crash.SetKey("scene", "1_Menu");
    crash.SetKey("scene", "2_Game");
    crash.SetKey("gold", "5000");
    crash.WriteReport(SIGSEGV);
    const std::optional<std::string> report = CrashReporter::TakeReport(*dir);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->rfind("signal 11 SIGSEGV\ntime ", 0), 0u);
    EXPECT_NE(report->find("\nkey scene=2_Game\nkey gold=5000\nlog line 9\nlog line 10\n"),
              std::string::npos);
    EXPECT_EQ(report->find("line 8\n"), std::string::npos);
    EXPECT_NE(
        report->find("\nlog two lines " + std::string(CrashReporter::kLineBytes - 10, 'x') + "\n"),
        std::string::npos);
    EXPECT_FALSE(CrashReporter::TakeReport(*dir)) << "a report is handed on once";
}

TEST(CrashReporterTest, AFatalSignalLeavesAReportAndStillEndsTheProcess) {
    for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        TempDir dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CrashReporter crash(*dir);
            crash.Install();
            crash.AddLog("before the end");
            crash.SetKey("scene", "2_Game");
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The signal's own end, or a sanitizer's report and exit.
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << signal;
        const std::optional<std::string> report = CrashReporter::TakeReport(*dir);
        ASSERT_TRUE(report) << signal;
        EXPECT_EQ(report->rfind("signal " + std::to_string(signal) + " ", 0), 0u);
        EXPECT_NE(report->find("key scene=2_Game\nlog before the end\n"), std::string::npos);
    }
}

TEST(DesktopAnalyticsTest, EachServiceWritesItsFileAndACrashIsHandedOnAtTheNextStart) {
    TempDir dir;
    { std::ofstream(dir / CrashReporter::kFileName.data()) << "signal 6 SIGABRT\nlog x\n"; }
    DesktopAnalytics::Options options;
    options.Folder = *dir;
    options.Reporting = [] { return true; };
    options.CrashHandler = false;
    {
        DesktopAnalytics analytics(options);
        analytics.Start();
        analytics.SendCustomEvent("level_up", "current_level", "", kNoDouble, 12);
        analytics.SendDesignEvent("LevelUp:Level_12", -1.0f);
    }
    options.Reporting = [] { return false; };
    {
        DesktopAnalytics analytics(options);
        analytics.SendDesignEvent("Dropped", -1.0f);
        analytics.SendDesignEventUngated("Cloud_Save");
    }
    EXPECT_FALSE(fs::exists(dir / CrashReporter::kFileName.data()));
    const auto primary = ReadEvents(dir / "primary.jsonl");
    ASSERT_EQ(primary.size(), 3u);
    EXPECT_EQ(primary[0]["kind"], "crash");
    EXPECT_EQ(primary[0]["params"]["report"], "signal 6 SIGABRT\nlog x\n");
    // The device facts come from the start's worker, so either may be first.
    const size_t level = primary[1]["name"] == "level_up" ? 1 : 2;
    EXPECT_EQ(primary[3 - level]["name"], "user_metadata");
    EXPECT_EQ(primary[level]["name"], "level_up");
    EXPECT_EQ(primary[level]["params"]["current_level"], 12);
    const auto secondary = ReadEvents(dir / "secondary.jsonl");
    ASSERT_EQ(secondary.size(), 2u);
    EXPECT_EQ(secondary[1]["name"], "Cloud_Save");
    EXPECT_EQ(secondary[0]["service"], "secondary");
    EXPECT_EQ(secondary[0]["kind"], "design");
    EXPECT_EQ(secondary[0]["name"], "LevelUp:Level_12");
}

TEST(DesktopAnalyticsTest, SharingOffSendsNothingMoreAndDropsWhatWaits) {
    TempDir dir;
    ScriptedEndpoint endpoint;
    endpoint.status = 0;
    DesktopAnalytics::Options options;
    options.Folder = *dir;
    options.Reporting = [] { return true; };
    options.CrashHandler = false;
    options.Endpoint = "http://127.0.0.1:1/events";
    options.Post = endpoint.Transport();
    DesktopAnalytics analytics(options);
    analytics.SendCustomEvent("queued", "", "", kNoDouble, kNoInt);  // the service is not started
    analytics.SendDesignEvent("Waiting", -1.0f);
    ASSERT_TRUE(analytics.Sender()->WaitSettled(5s));
    EXPECT_EQ(analytics.Sender()->Status().Waiting, 1u);
    analytics.SetSharing(false);
    analytics.Start();
    analytics.SendDesignEvent("Dropped", -1.0f);
    analytics.Sender()->WaitSettled(5s);
    EXPECT_EQ(analytics.Sender()->Status().Waiting, 0u);
    analytics.FlushFiles();
    EXPECT_EQ(ReadLines(dir / "secondary.jsonl").size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "outbox.jsonl"));
}

}  // namespace
}  // namespace Tesk::Analytics
