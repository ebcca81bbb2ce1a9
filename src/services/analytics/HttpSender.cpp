#include "services/analytics/HttpSender.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/util/AtomicFile.h"
#include "services/net/Http.h"

namespace Tesk::Analytics {
namespace {

/// Only a refusal of the batch itself (a 4xx other than a timeout or a rate limit) will not
/// change by trying again; a redirect is a setting to fix, not a reason to lose events.
bool Retryable(long status) {
    return status < 400 || status >= 500 || status == 408 || status == 429;
}

void AppendLines(const std::filesystem::path& path, const std::deque<std::string>& lines) {
    std::string chunk;
    for (const std::string& line : lines) {
        chunk += line;
        chunk += '\n';
    }
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return;
    }
    size_t at = 0;
    while (at < chunk.size()) {
        const ssize_t n = ::write(fd, chunk.data() + at, chunk.size() - at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        at += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

HttpSender::Transport HttpSender::HttpTransport(std::string caFile) {
    return [caFile = std::move(caFile)](const std::string& url, const std::string& body,
                                        std::chrono::milliseconds timeout) {
        Net::HttpRequest request;
        request.Method = "POST";
        request.Url = url;
        request.Headers = {{"Content-Type", "application/json"}};
        request.Body = body;
        request.ConnectTimeout = std::min(timeout, std::chrono::milliseconds(5000));
        request.TotalTimeout = timeout;
        // The endpoint's answer is only judged by its status.
        request.MaxBodyBytes = 64 * 1024;
        request.CaFile = caFile;
        request.MaxRedirects = 0;
        const Expected<Net::HttpResponse> response = Net::Perform(request);
        if (!response) {
            return Answer{0, response.Error()};
        }
        return Answer{response.Value().Status, {}};
    };
}

HttpSender::HttpSender(Options options) : _options(std::move(options)) {
    _options.BatchEvents = std::max<size_t>(1, _options.BatchEvents);
    Load();
    _counts.Waiting = _pending.size();
    _thread = std::thread([this] { Run(); });
}

HttpSender::~HttpSender() {
    {
        const std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void HttpSender::Load() {
    std::error_code ec;
    std::filesystem::create_directories(_options.Outbox.parent_path(), ec);
    const auto bytes =
        AtomicFile::ReadIfExists(_options.Outbox, 64u << 20, AtomicFile::Links::Refuse);
    if (!bytes || !bytes.Value()) {
        return;
    }
    const std::vector<uint8_t>& data = *bytes.Value();
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // A line cut short by a crash mid-append is not an event.
        if (end == std::string_view::npos) {
            break;
        }
        if (end > 0) {
            _pending.emplace_back(text.substr(0, end));
        }
        text.remove_prefix(end + 1);
    }
    while (_pending.size() > _options.MaxEvents) {
        _pending.pop_front();
        ++_counts.Dropped;
    }
}

void HttpSender::Rewrite() {
    std::string all;
    for (const std::string& line : _pending) {
        all += line;
        all += '\n';
    }
    (void)AtomicFile::Write(_options.Outbox,
                            {reinterpret_cast<const uint8_t*>(all.data()), all.size()});
}

void HttpSender::Persist(std::deque<std::string>& incoming) {
    if (incoming.empty()) {
        return;
    }
    size_t dropped = 0;
    for (std::string& line : incoming) {
        _pending.push_back(std::move(line));
    }
    while (_pending.size() > _options.MaxEvents) {
        _pending.pop_front();
        ++dropped;
    }
    if (dropped > 0) {
        Rewrite();
    } else {
        AppendLines(_options.Outbox,
                    std::deque<std::string>(
                        _pending.end() - static_cast<ptrdiff_t>(incoming.size()), _pending.end()));
    }
    const std::lock_guard lock(_mutex);
    _counts.Dropped += dropped;
}

bool HttpSender::PostBatch() {
    const size_t n = std::min(_options.BatchEvents, _pending.size());
    std::string body = "{\"events\":[";
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) {
            body += ',';
        }
        body += _pending[i];
    }
    body += "]}";
    const Answer answer = _options.Post ? _options.Post(_options.Endpoint, body, _options.Timeout)
                                        : Answer{0, "no transport"};
    const bool taken = answer.Status >= 200 && answer.Status < 300;
    if (taken || !Retryable(answer.Status)) {
        // An answer that will never change (a 4xx) would hold the outbox forever.
        _pending.erase(_pending.begin(), _pending.begin() + static_cast<ptrdiff_t>(n));
        Rewrite();
        _backOff = std::chrono::milliseconds(0);
        const std::lock_guard lock(_mutex);
        (taken ? _counts.Sent : _counts.Dropped) += n;
        return true;
    }
    _backOff =
        _backOff.count() == 0 ? _options.FirstRetry : std::min(_options.MaxRetry, _backOff * 2);
    _retryAt = std::chrono::steady_clock::now() + _backOff;
    const std::lock_guard lock(_mutex);
    ++_counts.FailedPosts;
    return false;
}

void HttpSender::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        auto due = [&] {
            return !_pending.empty() && (_retryNow || std::chrono::steady_clock::now() >= _retryAt);
        };
        if (!_stop && !_discard && _incoming.empty() && !due()) {
            const auto tick = std::chrono::steady_clock::now() + kTick;
            _wake.wait_until(lock, _pending.empty() ? tick : std::min(tick, _retryAt));
            continue;
        }
        if (_discard) {
            _discard = false;
            _incoming.clear();
            _pending.clear();
            std::error_code ec;
            std::filesystem::remove(_options.Outbox, ec);
            _counts.Waiting = 0;
            _settled.notify_all();
            continue;
        }
        std::deque<std::string> incoming;
        incoming.swap(_incoming);
        const bool stop = _stop;
        const bool post = !stop && (_retryNow || std::chrono::steady_clock::now() >= _retryAt);
        _retryNow = false;
        lock.unlock();
        Persist(incoming);
        bool failed = false;
        if (post && !_pending.empty()) {
            failed = !PostBatch();
        }
        lock.lock();
        _counts.Waiting = _pending.size() + _incoming.size();
        if (failed || _counts.Waiting == 0) {
            _settled.notify_all();
        }
        if (stop) {
            return;
        }
    }
}

void HttpSender::Enqueue(std::string line) {
    {
        const std::lock_guard lock(_mutex);
        _incoming.push_back(std::move(line));
        ++_counts.Waiting;
        // The thread looks every tick; only a burst wakes it sooner (a wake is a system call).
        if (_incoming.size() != kBurst) {
            return;
        }
    }
    _wake.notify_one();
}

void HttpSender::Discard() {
    {
        const std::lock_guard lock(_mutex);
        _discard = true;
    }
    _wake.notify_one();
}

void HttpSender::RetryNow() {
    {
        const std::lock_guard lock(_mutex);
        _retryNow = true;
    }
    _wake.notify_one();
}

HttpSender::Counts HttpSender::Status() const {
    const std::lock_guard lock(_mutex);
    return _counts;
}

bool HttpSender::WaitSettled(std::chrono::milliseconds limit) {
    std::unique_lock lock(_mutex);
    const uint64_t failures = _counts.FailedPosts;
    return _settled.wait_for(
        lock, limit, [&] { return _counts.Waiting == 0 || _counts.FailedPosts != failures; });
}

}  // namespace Tesk::Analytics
