#include "services/remoteconfig/CountryLookup.h"

#include "services/MainThreadAnswer.h"
#include "services/net/Http.h"

namespace Tesk::RemoteConfig {

namespace {

// A country answer is a few dozen bytes; anything near this is not one.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

std::string UrlOf(std::string host) {
    if (host.empty()) {
        return {};
    }
    if (host.find("://") == std::string::npos) {
        host = "https://" + host;
    }
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    return host + "/v4/country";
}

}  // namespace

HttpCountryLookup::HttpCountryLookup(Engine::MainThreadQueue& mainThread, Net::HttpWorker& http,
                                     Setup setup)
    : _mainThread(mainThread), _http(http), _setup(std::move(setup)), _url(UrlOf(_setup.Host)) {}

void HttpCountryLookup::Lookup(std::function<void(Expected<std::string> body)> done) {
    if (_url.empty()) {
        AnswerOnMainThread(_mainThread, std::move(done),
                           Expected<std::string>::Fail("no country look-up host is set"));
        return;
    }
    Net::HttpRequest request;
    request.Url = _url;
    request.Headers = {{"Accept", "application/json"}};
    request.MaxBodyBytes = kMaxAnswerBytes;
    request.CaFile = _setup.CaFile;
    request.ConnectTimeout = _setup.ConnectTimeout;
    request.TotalTimeout = _setup.TotalTimeout;
    _http.Submit(std::move(request), [done =
                                          std::move(done)](Expected<Net::HttpResponse> response) {
        if (!done) {
            return;
        }
        if (!response) {
            done(Expected<std::string>::Fail(response.Error()));
        } else if (response.Value().Status < 200 || response.Value().Status > 299) {
            done(Expected<std::string>::Fail("HTTP " + std::to_string(response.Value().Status)));
        } else {
            done(std::move(response.Value().Body));
        }
    });
}

}  // namespace Tesk::RemoteConfig
