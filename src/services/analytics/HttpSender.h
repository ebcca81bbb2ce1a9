#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Tesk::Analytics {

/// Posts the events' JSON lines to an endpoint in batches, from a thread of its own. What
/// waits is kept in an outbox file, so events outlive a network that is down and a restart;
/// a batch leaves the outbox only once the endpoint took it (a 2xx answer), so nothing is lost
/// and a clean run sends nothing twice. Failures are retried after a back-off that doubles up
/// to `MaxRetry`. A send costs the caller a lock and a copy, never the disk or the network.
class HttpSender {
public:
    /// The thread takes new lines this often, or sooner once this many wait.
    static constexpr std::chrono::milliseconds kTick{200};
    static constexpr size_t kBurst = 256;

    /// A finished post: the status (0 when no answer came) and, without one, why.
    struct Answer {
        long Status = 0;
        std::string Error;
    };
    /// Performs one blocking POST of `body` (JSON) to `url`, within `timeout`.
    using Transport = std::function<Answer(const std::string& url, const std::string& body,
                                           std::chrono::milliseconds timeout)>;

    struct Options {
        std::string Endpoint;
        /// The outbox file (one JSON line per waiting event).
        std::filesystem::path Outbox;
        Transport Post;
        /// Beyond this many waiting events the oldest are dropped.
        size_t MaxEvents = 5000;
        size_t BatchEvents = 100;
        std::chrono::milliseconds FirstRetry{2000};
        std::chrono::milliseconds MaxRetry{std::chrono::minutes(5)};
        std::chrono::milliseconds Timeout{5000};
    };

    /// POSTs through the game's HTTP client (`Net::Perform`), trusting `caFile` besides the
    /// system's authorities when given.
    static Transport HttpTransport(std::string caFile = {});

    /// Reads the outbox that an earlier run left and starts sending it.
    explicit HttpSender(Options options);
    /// Keeps what waits in the outbox; waits at most for the post in flight.
    ~HttpSender();
    HttpSender(const HttpSender&) = delete;
    HttpSender& operator=(const HttpSender&) = delete;

    /// Queues one event line. Any thread.
    void Enqueue(std::string line);
    /// Drops everything waiting, the outbox file too.
    void Discard();
    /// Tries at once instead of waiting out the back-off (the network came back).
    void RetryNow();

    struct Counts {
        /// Events waiting (in the outbox or on their way into it).
        size_t Waiting = 0;
        uint64_t Sent = 0;
        uint64_t Dropped = 0;
        uint64_t FailedPosts = 0;
    };
    Counts Status() const;
    /// Waits until nothing waits or a post failed since the call; false on `limit` (tests).
    bool WaitSettled(std::chrono::milliseconds limit);

private:
    void Run();
    void Load();
    void Rewrite();
    void Persist(std::deque<std::string>& incoming);
    /// Posts one batch; true when it left the outbox.
    bool PostBatch();

    Options _options;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _settled;
    std::deque<std::string> _incoming;
    bool _stop = false;
    bool _discard = false;
    bool _retryNow = false;
    Counts _counts;
    // The thread's own.
    std::deque<std::string> _pending;
    std::chrono::milliseconds _backOff{0};
    std::chrono::steady_clock::time_point _retryAt{};
    std::thread _thread;
};

}  // namespace Tesk::Analytics
