#include "services/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/services/MainThreadQueue.h"

namespace Tesk::Net {

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

/// "host:port" of a URL: enough to say where a failure happened, never its credentials, path
/// or query.
std::string HostOf(const std::string& url) {
    std::string out;
    CURLU* parsed = curl_url();
    if (parsed != nullptr && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* host = nullptr;
        if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            out = host;
            curl_free(host);
        }
        char* port = nullptr;
        if (!out.empty() && curl_url_get(parsed, CURLUPART_PORT, &port, 0) == CURLUE_OK) {
            out += ':';
            out += port;
            curl_free(port);
        }
    }
    curl_url_cleanup(parsed);
    return out.empty() ? "an unreadable address" : out;
}

/// Loopback never goes through a proxy; the desktop's own exceptions still hold.
std::string NoProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            list += ',';
            list += value;
            break;
        }
    }
    return list;
}

struct Transfer {
    const HttpRequest& Request;
    const std::atomic<bool>* Cancel;
    HttpResponse Response;
    bool TooLong = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.Response.Body.size() + bytes > transfer.Request.MaxBodyBytes) {
        transfer.TooLong = true;
        return 0;  // anything but `bytes` aborts the transfer
    }
    transfer.Response.Body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // Each answer of a redirect chain starts its own headers; only the last one's count.
        transfer.Response.Headers.clear();
        return bytes;
    }
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        transfer.Response.Headers.emplace_back(Lower(Trim(line.substr(0, colon))),
                                               std::string(Trim(line.substr(colon + 1))));
    }
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(user);
    return transfer.Cancel != nullptr && transfer.Cancel->load() ? 1 : 0;
}

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct EasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

void SetMethodAndBody(CURL* easy, const HttpRequest& request) {
    if (request.Method == "GET" && request.Body.empty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (request.Method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        return;
    }
    if (!request.Body.empty() || request.Method == "POST" || request.Method == "PUT") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.Body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.Body.data());
    }
    if (request.Method != "POST") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    }
}

/// One request on `multi`, polled in short slices so that `cancel` (with a wake-up of the
/// multi handle) ends it at once rather than at curl's next idle tick.
Expected<HttpResponse> Run(const HttpRequest& request, CURLM* multi,
                           const std::atomic<bool>* cancel) {
    const std::string where = request.Method + " " + HostOf(request.Url);
    std::unique_ptr<CURL, EasyFree> owned(curl_easy_init());
    if (!owned) {
        return Expected<HttpResponse>::Fail(where + ": curl could not start a transfer");
    }
    CURL* easy = owned.get();
    Transfer transfer{request, cancel, {}};
    char error[CURL_ERROR_SIZE] = {};
    const std::string noProxy = NoProxyList();

    curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves TLS once it was asked for.
    const bool secure = request.Url.size() >= 8 && Lower(request.Url.substr(0, 8)) == "https://";
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Yatzy");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max<long long>(1, request.ConnectTimeout.count())));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max<long long>(1, request.TotalTimeout.count())));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.MaxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, request.MaxRedirects)));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.CaFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.CaFile.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.MaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    SetMethodAndBody(easy, request);

    // An empty "Expect:" keeps curl from waiting on "100 Continue" before a larger body.
    std::unique_ptr<curl_slist, SlistFree> headers(curl_slist_append(nullptr, "Expect:"));
    for (const auto& [name, value] : request.Headers) {
        // "Name;" is curl's way to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        if (curl_slist* grown = curl_slist_append(headers.get(), line.c_str())) {
            headers.release();
            headers.reset(grown);
        }
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    if (!request.UserName.empty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(easy, CURLOPT_USERNAME, request.UserName.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, request.Password.c_str());
    }

    if (multi == nullptr || curl_multi_add_handle(multi, easy) != CURLM_OK) {
        return Expected<HttpResponse>::Fail(where + ": curl could not start a transfer");
    }
    CURLcode result = CURLE_OK;
    bool finished = false;
    while (!finished) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished) {
            break;
        }
        if (cancel != nullptr && cancel->load()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    curl_multi_remove_handle(multi, easy);

    if (transfer.TooLong || result == CURLE_FILESIZE_EXCEEDED) {
        return Expected<HttpResponse>::Fail(where + ": the answer is longer than " +
                                            std::to_string(request.MaxBodyBytes) + " bytes");
    }
    if (result == CURLE_ABORTED_BY_CALLBACK && cancel != nullptr && cancel->load()) {
        return Expected<HttpResponse>::Fail(where + ": cancelled");
    }
    if (result != CURLE_OK) {
        std::string reason = error[0] != '\0' ? std::string(error) : curl_easy_strerror(result);
        return Expected<HttpResponse>::Fail(where + ": " + reason);
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.Response.Status = status;
    return std::move(transfer.Response);
}

struct MultiFree {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

}  // namespace

std::string HttpResponse::Header(std::string_view lowerName) const {
    for (const auto& [name, value] : Headers) {
        if (name == lowerName) {
            return value;
        }
    }
    return {};
}

Expected<HttpResponse> Perform(const HttpRequest& request) {
    InitCurlOnce();
    std::unique_ptr<CURLM, MultiFree> multi(curl_multi_init());
    if (!multi) {
        return Expected<HttpResponse>::Fail(request.Method + " " + HostOf(request.Url) +
                                            ": curl could not start a transfer");
    }
    return Run(request, multi.get(), nullptr);
}

struct HttpWorker::State {
    explicit State(Engine::MainThreadQueue& mainThread) : MainThread(mainThread) {}

    struct Job {
        HttpRequest Request;
        std::function<void(Expected<HttpResponse>)> Done;
    };

    void Loop() {
        // Set up here rather than in the constructor: curl's and TLS's start is the worker's
        // time, not the frame's.
        InitCurlOnce();
        {
            std::lock_guard lock(Mutex);
            Multi.reset(curl_multi_init());
        }
        for (;;) {
            Job job;
            {
                std::unique_lock lock(Mutex);
                Wake.wait(lock, [this] { return Stopping.load() || !Queue.empty(); });
                if (Stopping.load()) {
                    return;
                }
                job = std::move(Queue.front());
                Queue.pop_front();
            }
            Expected<HttpResponse> result = Run(job.Request, Multi.get(), &Stopping);
            if (Stopping.load()) {
                return;
            }
            MainThread.Post(
                [alive = Alive, done = std::move(job.Done), result = std::move(result)]() mutable {
                    if (*alive && done) {
                        done(std::move(result));
                    }
                });
        }
    }

    Engine::MainThreadQueue& MainThread;
    // Read and cleared on the main thread only: answers posted before the worker died are
    // dropped rather than run on a dead owner.
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
    // Made by the worker; the destructor reads it under the mutex to wake it.
    std::unique_ptr<CURLM, MultiFree> Multi;
    std::mutex Mutex;
    std::condition_variable Wake;
    std::deque<Job> Queue;
    std::atomic<bool> Stopping{false};
    std::thread Thread;
};

HttpWorker::HttpWorker(Engine::MainThreadQueue& mainThread)
    : _state(std::make_unique<State>(mainThread)) {
    _state->Thread = std::thread([state = _state.get()] { state->Loop(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(_state->Mutex);
        _state->Stopping = true;
        _state->Queue.clear();
        if (_state->Multi) {
            curl_multi_wakeup(_state->Multi.get());
        }
    }
    _state->Wake.notify_one();
    _state->Thread.join();
    *_state->Alive = false;
}

void HttpWorker::Submit(HttpRequest request, std::function<void(Expected<HttpResponse>)> done) {
    {
        std::lock_guard lock(_state->Mutex);
        _state->Queue.push_back({std::move(request), std::move(done)});
    }
    _state->Wake.notify_one();
}

}  // namespace Tesk::Net
