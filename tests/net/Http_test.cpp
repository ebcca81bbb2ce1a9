#include "services/net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/services/MainThreadQueue.h"
#include "support/LocalHttpServer.h"

namespace {

using namespace Tesk;
using Net::HttpRequest;
using Net::HttpResponse;
using Test::LocalHttpServer;
using Test::ScriptedAnswer;
using Test::ServedRequest;

HttpRequest Get(std::string url) {
    HttpRequest request;
    request.Url = std::move(url);
    return request;
}

ScriptedAnswer Answer(long status, std::string body = {}) {
    ScriptedAnswer answer;
    answer.Status = status;
    answer.Body = std::move(body);
    return answer;
}

TEST(Http, SendsTheRequestAsGivenAndReadsStatusHeadersAndBody) {
    LocalHttpServer server([](const ServedRequest&) {
        ScriptedAnswer answer = Answer(207, "<multistatus/>");
        answer.Headers = {{"ETag", "\"v7\""}};
        return answer;
    });
    struct Case {
        const char* Method;
        std::string Body;
    };
    for (const Case& c : {Case{"GET", ""}, Case{"POST", "{\"n\":1}"}, Case{"PUT", "bytes"},
                          Case{"PROPFIND", "<propfind/>"}, Case{"DELETE", ""}}) {
        SCOPED_TRACE(c.Method);
        HttpRequest request;
        request.Method = c.Method;
        request.Url = server.Url("/dav/save.dat?x=1");
        request.Headers = {{"If-Match", "\"v6\""}, {"Depth", "1"}};
        request.Body = c.Body;
        request.UserName = "player";
        request.Password = "s3cret";
        const auto response = Net::Perform(request);
        ASSERT_TRUE(response) << response.Error();
        EXPECT_EQ(response.Value().Status, 207);
        EXPECT_EQ(response.Value().Body, "<multistatus/>");
        EXPECT_EQ(response.Value().Header("etag"), "\"v7\"");
        EXPECT_EQ(response.Value().Header("x-absent"), "");

        const ServedRequest seen = server.Requests().back();
        EXPECT_EQ(seen.Method, c.Method);
        EXPECT_EQ(seen.Target, "/dav/save.dat?x=1");
        EXPECT_EQ(seen.Body, c.Body);
        EXPECT_EQ(seen.Header("if-match"), "\"v6\"");
        EXPECT_EQ(seen.Header("depth"), "1");
        EXPECT_EQ(seen.Header("authorization"), "Basic cGxheWVyOnMzY3JldA==");
        EXPECT_EQ(seen.Header("expect"), "");
    }
}

TEST(Http, AnErrorStatusIsAnAnswerForTheCallerToJudge) {
    LocalHttpServer server([](const ServedRequest&) { return Answer(500, "down"); });
    const auto response = Net::Perform(Get(server.Url()));
    ASSERT_TRUE(response) << response.Error();
    EXPECT_EQ(response.Value().Status, 500);
    EXPECT_EQ(response.Value().Body, "down");
}

TEST(Http, FailuresNameTheHostAndNeverThePassword) {
    struct Case {
        const char* Name;
        ScriptedAnswer Served;
        bool Refused;
        const char* Expected;
    };
    ScriptedAnswer silent;
    silent.Send = ScriptedAnswer::Delivery::Silent;
    ScriptedAnswer endless;
    endless.Send = ScriptedAnswer::Delivery::Endless;
    ScriptedAnswer loop = Answer(302);
    loop.Headers = {{"Location", "/loop"}};
    const Case cases[] = {
        {"a body over the limit", Answer(200, std::string((1 << 20) + 1, 'b')), false, "longer"},
        {"a body that never ends", endless, false, "longer"},
        {"a server that never answers", silent, false, "timed out"},
        {"a redirect loop", loop, false, "redirect"},
        {"a refused connection", {}, true, "onnect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LocalHttpServer server([&](const ServedRequest&) { return c.Served; });
        HttpRequest request;
        request.Url = c.Refused
                          ? "http://127.0.0.1:" + std::to_string(Tesk::Test::UnusedPort()) + "/"
                          : server.Url("/loop");
        request.UserName = "player";
        request.Password = "hunter2";
        request.TotalTimeout = std::chrono::milliseconds(500);
        const auto response = Net::Perform(request);
        ASSERT_FALSE(response);
        EXPECT_NE(response.Error().find(c.Expected), std::string::npos) << response.Error();
        EXPECT_NE(response.Error().find("127.0.0.1"), std::string::npos) << response.Error();
        EXPECT_EQ(response.Error().find("hunter2"), std::string::npos) << response.Error();
        if (c.Served.Status == 302) {
            // The first request and its three redirects, then a failure rather than a loop.
            EXPECT_EQ(server.Requests().size(), 4u);
        }
    }
}

TEST(Http, HttpsTrustsOnlyTheGivenAuthority) {
    LocalHttpServer server([](const ServedRequest&) { return Answer(200, "secure"); },
                           LocalHttpServer::Scheme::Https);
    HttpRequest request = Get(server.Url("/v4/country"));
    const auto untrusted = Net::Perform(request);
    ASSERT_FALSE(untrusted);
    EXPECT_NE(untrusted.Error().find("127.0.0.1"), std::string::npos) << untrusted.Error();

    request.CaFile = server.CaFile();
    const auto trusted = Net::Perform(request);
    ASSERT_TRUE(trusted) << trusted.Error();
    EXPECT_EQ(trusted.Value().Body, "secure");

    request.Url = "https://localhost:" + std::to_string(server.Port()) + "/";
    EXPECT_TRUE(Net::Perform(request));
}

TEST(Http, AServiceGoneAndBackOnItsPortIsReachedAgain) {
    auto served = [](const ServedRequest&) { return Answer(200, "back"); };
    auto server = std::make_unique<LocalHttpServer>(served, LocalHttpServer::Scheme::Https);
    const int port = server->Port();
    HttpRequest request = Get(server->Url("/"));
    request.CaFile = server->CaFile();
    ASSERT_TRUE(Net::Perform(request));
    server.reset();
    EXPECT_FALSE(Net::Perform(request));
    server = std::make_unique<LocalHttpServer>(served, LocalHttpServer::Scheme::Https, port);
    const auto again = Net::Perform(request);
    ASSERT_TRUE(again) << again.Error();
    EXPECT_EQ(again.Value().Body, "back");
}

TEST(Http, ARedirectNeverLeavesTls) {
    LocalHttpServer plain([](const ServedRequest&) { return Answer(200, "in the clear"); });
    LocalHttpServer secure(
        [&](const ServedRequest&) {
            ScriptedAnswer answer = Answer(302);
            answer.Headers = {{"Location", plain.Url("/")}};
            return answer;
        },
        LocalHttpServer::Scheme::Https);
    HttpRequest request = Get(secure.Url("/"));
    request.CaFile = secure.CaFile();
    EXPECT_FALSE(Net::Perform(request));
    EXPECT_TRUE(plain.Requests().empty());
}

// Waits until `ready` holds (or a generous bound passes), draining the queue as frames would
// when one is given.
template <class Ready>
void WaitUntil(Ready ready, Engine::MainThreadQueue* drained = nullptr) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready() && std::chrono::steady_clock::now() < giveUp) {
        if (drained != nullptr) {
            drained->Drain();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(HttpWorker, AnswersArriveInOrderOnTheThreadThatDrains) {
    LocalHttpServer server(
        [](const ServedRequest& request) { return Answer(200, request.Target); });
    Engine::MainThreadQueue queue;
    Net::HttpWorker worker(queue);
    std::vector<std::string> bodies;
    const auto mainThread = std::this_thread::get_id();
    bool elsewhere = false;
    for (const char* path : {"/1", "/2", "/3"}) {
        worker.Submit(Get(server.Url(path)), [&](Expected<HttpResponse> response) {
            elsewhere |= std::this_thread::get_id() != mainThread;
            bodies.push_back(response ? response.Value().Body : response.Error());
        });
    }
    EXPECT_TRUE(bodies.empty());  // never inside Submit
    WaitUntil([&] { return bodies.size() == 3; }, &queue);
    EXPECT_EQ(bodies, (std::vector<std::string>{"/1", "/2", "/3"}));
    EXPECT_FALSE(elsewhere);
}

TEST(HttpWorker, DestroyingItAbortsTheRequestInFlightAndDropsEveryAnswer) {
    ScriptedAnswer silent;
    silent.Send = ScriptedAnswer::Delivery::Silent;
    LocalHttpServer server([&](const ServedRequest& request) {
        return request.Target == "/fast" ? Answer(200) : silent;
    });
    Engine::MainThreadQueue queue;
    int answered = 0;
    {
        Net::HttpWorker worker(queue);
        worker.Submit(Get(server.Url("/fast")), [&](auto) { ++answered; });
        WaitUntil([&] { return queue.Pending() == 1; });  // posted, not yet run
        // A timeout far beyond the test's own: only cancelling ends this one.
        HttpRequest hanging = Get(server.Url("/hang"));
        hanging.TotalTimeout = std::chrono::hours(1);
        worker.Submit(hanging, [&](auto) { ++answered; });
        worker.Submit(Get(server.Url("/queued")), [&](auto) { ++answered; });
        WaitUntil([&] { return server.Requests().size() == 2; });
    }
    queue.Drain();
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(server.Requests().size(), 2u);  // the queued one never went out
}

}  // namespace
