#include "services/remoteconfig/RemoteConfig.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "core/log/Log.h"
#include "core/util/AtomicFile.h"
#include "core/util/Json.h"
#include "services/MainThreadAnswer.h"
#include "services/net/Http.h"

namespace Tesk::RemoteConfig {

namespace {

constexpr size_t kMaxDocumentBytes = 1 << 20;

bool IsUrl(std::string_view source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

Expected<std::string> ReadText(const std::filesystem::path& path) {
    auto bytes = AtomicFile::ReadIfExists(path, kMaxDocumentBytes);
    if (!bytes) {
        return Expected<std::string>::Fail(bytes.Error());
    }
    if (!bytes.Value().has_value()) {
        return Expected<std::string>::Fail(path.string() + " does not exist");
    }
    const std::vector<uint8_t>& data = *bytes.Value();
    return std::string(data.begin(), data.end());
}

}  // namespace

Expected<Values> ReadDocument(std::string_view text) {
    const auto document = ParseJsonObject(text);
    if (!document) {
        return Expected<Values>::Fail(document.Error());
    }
    Values values;
    for (const auto& [key, value] : document.Value().items()) {
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return values;
}

DocumentRemoteConfig::DocumentRemoteConfig(Engine::MainThreadQueue& mainThread,
                                           Net::HttpWorker& http, Setup setup)
    : _mainThread(mainThread), _http(http), _setup(std::move(setup)) {
    if (_setup.CacheFile.empty() || _setup.Source.empty()) {
        return;
    }
    const auto text = ReadText(_setup.CacheFile);
    if (!text) {
        return;  // nothing kept yet
    }
    auto cache = ParseJsonObject(text.Value());
    if (!cache || !cache.Value().contains("fetched_at") ||
        !cache.Value()["fetched_at"].is_number() || !cache.Value().contains("values") ||
        !cache.Value()["values"].is_object()) {
        Log::Warning("The kept remote configuration " + _setup.CacheFile.string() +
                     " could not be read; it is fetched anew");
        return;
    }
    nlohmann::json& kept = cache.Value();
    // Another source's document says nothing about this one.
    if (!kept.contains("source") || kept["source"] != _setup.Source) {
        return;
    }
    if (const auto values = ReadDocument(kept["values"].dump())) {
        _cache = Cached{kept["fetched_at"].get<double>(), values.Value()};
    }
}

DocumentRemoteConfig::~DocumentRemoteConfig() {
    FinishCacheWrite();
}

void DocumentRemoteConfig::FinishCacheWrite() {
    if (_cacheWrite.valid()) {
        if (const std::string problem = _cacheWrite.get(); !problem.empty()) {
            Log::Warning("The remote configuration could not be kept: " + problem);
        }
    }
}

void DocumentRemoteConfig::Fetch(double cacheSeconds, std::function<void(bool fetched)> done) {
    if (_setup.Source.empty()) {
        AnswerOnMainThread(_mainThread, std::move(done), false);
        return;
    }
    if (_cache && _setup.Now) {
        const double age = _setup.Now() - _cache->FetchedAt;
        if (age >= 0.0 && age < cacheSeconds) {
            _fetched = _cache->Document;
            AnswerOnMainThread(_mainThread, std::move(done), true);
            return;
        }
    }
    if (!IsUrl(_setup.Source)) {
        Fetched(ReadText(_setup.Source), done);
        return;
    }
    Net::HttpRequest request;
    request.Url = _setup.Source;
    request.Headers = {{"Accept", "application/json"}};
    request.MaxBodyBytes = kMaxDocumentBytes;
    request.CaFile = _setup.CaFile;
    request.ConnectTimeout = _setup.ConnectTimeout;
    request.TotalTimeout = _setup.TotalTimeout;
    _http.Submit(std::move(request), [this, alive = std::weak_ptr<bool>(_alive),
                                      done](Expected<Net::HttpResponse> response) {
        if (alive.expired()) {
            return;
        }
        if (!response) {
            Fetched(Expected<std::string>::Fail(response.Error()), done);
        } else if (response.Value().Status < 200 || response.Value().Status > 299) {
            Fetched(Expected<std::string>::Fail("HTTP " + std::to_string(response.Value().Status)),
                    done);
        } else {
            Fetched(std::move(response.Value().Body), done);
        }
    });
}

void DocumentRemoteConfig::Fetched(Expected<std::string> text,
                                   const std::function<void(bool)>& done) {
    std::optional<Values> document;
    std::string problem;
    if (!text) {
        problem = text.Error();
    } else if (auto read = ReadDocument(text.Value()); !read) {
        problem = read.Error();
    } else {
        document = std::move(read.Value());
    }
    if (document) {
        _fetched = *document;
        Keep(*document);
    } else {
        Log::Warning("The remote configuration could not be fetched: " + problem);
        if (_cache) {
            Log::Info("The remote configuration fetched at " +
                      std::to_string(static_cast<long long>(_cache->FetchedAt)) +
                      " s (1970 UTC) stands in");
            _fetched = _cache->Document;
        }
    }
    AnswerOnMainThread(_mainThread, std::function<void(bool)>(done), _fetched.has_value());
}

void DocumentRemoteConfig::Keep(const Values& document) {
    const double now = _setup.Now ? _setup.Now() : 0.0;
    _cache = Cached{now, document};
    if (_setup.CacheFile.empty()) {
        return;
    }
    nlohmann::json kept = {{"fetched_at", now}, {"source", _setup.Source}, {"values", document}};
    std::string text = kept.dump(2) + "\n";
    FinishCacheWrite();
    // The flush to disk waits on the kernel: off the frame.
    _cacheWrite = std::async(std::launch::async, [path = _setup.CacheFile, text = std::move(text)] {
        const auto* begin = reinterpret_cast<const uint8_t*>(text.data());
        const auto written = AtomicFile::Write(path, {begin, text.size()});
        return written ? std::string() : written.Error();
    });
}

void DocumentRemoteConfig::Activate(std::function<void(bool changed)> done) {
    bool changed = false;
    if (_fetched) {
        changed = *_fetched != _active;
        _active = std::move(*_fetched);
        _fetched.reset();
    }
    AnswerOnMainThread(_mainThread, std::move(done), changed);
}

std::optional<std::string> DocumentRemoteConfig::Value(std::string_view key) const {
    const auto found = _active.find(key);
    if (found == _active.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace Tesk::RemoteConfig
