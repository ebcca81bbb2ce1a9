#pragma once

// A scripted HTTP and HTTPS server on 127.0.0.1 for tests: each request is answered by the
// test's handler, and every request is kept for the test to read back.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Tesk::Test {

struct ServedRequest {
    std::string Method;
    std::string Target;                                        // path and query, as sent
    std::vector<std::pair<std::string, std::string>> Headers;  // names lower-cased
    std::string Body;
    std::string Header(std::string_view lowerName) const;  // "" when absent
};

struct ScriptedAnswer {
    enum class Delivery {
        Whole,    // status, headers and body, then the connection closes
        Silent,   // reads the request and never answers until the server stops
        Endless,  // a 200 whose body (no length given) never ends
    };
    long Status = 200;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    Delivery Send = Delivery::Whole;
};

class LocalHttpServer {
public:
    /// Called on the server's threads, one per connection: guard what it shares.
    using Handler = std::function<ScriptedAnswer(const ServedRequest&)>;
    enum class Scheme { Http, Https };

    /// Listens at once on `port` (0: a free one; a stopped server's port serves again, as a
    /// service coming back does). HTTPS serves a self-signed certificate for 127.0.0.1 and
    /// localhost, made once per test process (trust it through `CaFile()`).
    explicit LocalHttpServer(Handler handler, Scheme scheme = Scheme::Http, int port = 0);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return _port; }
    /// "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path = "/") const;
    /// The certificate's PEM file; empty for plain HTTP.
    const std::string& CaFile() const { return _caFile; }
    /// Every request read so far, in arrival order.
    std::vector<ServedRequest> Requests() const;
    /// Ends every connection (silent ones too) and joins the threads; the destructor calls it.
    void Stop();

private:
    struct Tls;
    void AcceptLoop();
    void Serve(int fd);

    Handler _handler;
    Scheme _scheme;
    const Tls* _tls = nullptr;
    std::string _caFile;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    mutable std::mutex _mutex;
    std::condition_variable _stopped;
    std::vector<ServedRequest> _requests;
    std::vector<int> _openFds;
    std::vector<std::thread> _connections;
    std::thread _acceptor;
};

/// A port on 127.0.0.1 nobody listens on (bound, read and released): connecting is refused.
int UnusedPort();

}  // namespace Tesk::Test
