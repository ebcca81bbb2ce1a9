#pragma once

// The game's one way to talk HTTP: libcurl behind a small blocking call for worker threads and
// a worker that hands answers back to the main thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/util/Expected.h"

namespace Tesk::Engine {
class MainThreadQueue;
}

namespace Tesk::Net {

struct HttpRequest {
    std::string Method = "GET";  // any verb: GET, POST, PUT, DELETE, PROPFIND, MKCOL...
    std::string Url;
    std::vector<std::pair<std::string, std::string>> Headers;  // "If-Match", "Content-Type"...
    std::string Body;
    std::string UserName;  // basic authentication when not empty; never logged
    std::string Password;
    std::chrono::milliseconds ConnectTimeout{5000};
    std::chrono::milliseconds TotalTimeout{15000};
    size_t MaxBodyBytes = 1 << 20;  // a longer answer is refused while it arrives, never read whole
    std::string CaFile;             // extra CA bundle (tests trust their self-signed certificate)
    int MaxRedirects = 3;           // more is a failure, not a loop
};

struct HttpResponse {
    long Status = 0;
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;  // names lower-cased
    std::string Header(std::string_view lowerName) const;      // "" when absent
};

/// Blocking; call it on a worker thread only. Fails (with a message naming the host, never a
/// password) on a refused connection, a timeout, a TLS error, too many redirects, a body over
/// MaxBodyBytes. Any HTTP status is a success here: callers judge Status.
Expected<HttpResponse> Perform(const HttpRequest& request);

/// One worker thread that performs requests in order and hands each result to `done` on the
/// main thread through the engine's MainThreadQueue. Destroying it cancels what is queued and
/// aborts the one in flight at once, never blocking a frame longer than that join; answers
/// already posted but not yet run are dropped too, so `done` may safely capture its owner.
/// Construct and destroy it on the main thread.
class HttpWorker {
public:
    explicit HttpWorker(Engine::MainThreadQueue& mainThread);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Submit(HttpRequest request, std::function<void(Expected<HttpResponse>)> done);

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Tesk::Net
