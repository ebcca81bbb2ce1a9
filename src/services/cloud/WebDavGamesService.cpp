#include "services/cloud/WebDavGamesService.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "core/log/Log.h"
#include "core/util/Json.h"
#include "engine/services/MainThreadQueue.h"
#include "services/MainThreadAnswer.h"

namespace Tesk::Cloud {
namespace {

/// A folder listing names a handful of files; a server answering megabytes is not one of ours.
constexpr size_t kMaxListingBytes = 256u * 1024;
constexpr size_t kMaxMetadataBytes = 64u * 1024;
constexpr size_t kMaxSmallAnswerBytes = 64u * 1024;

constexpr std::string_view kListing =
    R"(<?xml version="1.0" encoding="utf-8"?>)"
    R"(<D:propfind xmlns:D="DAV:"><D:prop><D:getetag/><D:resourcetype/></D:prop></D:propfind>)";

bool Succeeded(long status) {
    return status >= 200 && status < 300;
}

std::string StatusError(long status) {
    if (status == 401 || status == 403) {
        return "the server refused the user name or password";
    }
    return "the server answered " + std::to_string(status);
}

std::string Unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += text[i++];
        }
    }
    return out;
}

/// The text of the first element named `name` (in any namespace prefix) in `xml`, from `from`;
/// where it ends goes to `end`. None when there is no such element.
std::optional<std::string_view> ElementText(std::string_view xml, std::string_view name,
                                            size_t from = 0, size_t* end = nullptr) {
    for (size_t at = xml.find(name, from); at != std::string_view::npos;
         at = xml.find(name, at + 1)) {
        if (at == 0) {
            continue;
        }
        const char before = xml[at - 1];
        const size_t after = at + name.size();
        if ((before != '<' && before != ':') || after >= xml.size()) {
            continue;
        }
        // The opening tag: "<name>" or "<p:name attr...>", never a closing one.
        const size_t open = xml.rfind('<', at);
        if (open == std::string_view::npos || xml.substr(open, 2) == "</" ||
            (xml[after] != '>' && xml[after] != ' ')) {
            continue;
        }
        const size_t textStart = xml.find('>', after);
        if (textStart == std::string_view::npos) {
            return std::nullopt;
        }
        if (xml[textStart - 1] == '/') {
            if (end != nullptr) {
                *end = textStart + 1;
            }
            return std::string_view();
        }
        const size_t textEnd = xml.find("</", textStart + 1);
        if (textEnd == std::string_view::npos) {
            return std::nullopt;
        }
        if (end != nullptr) {
            *end = textEnd;
        }
        return xml.substr(textStart + 1, textEnd - textStart - 1);
    }
    return std::nullopt;
}

struct Listed {
    std::string Href;
    std::string ETag;
};

/// Where the next opening tag of an element named `name` (any namespace prefix) begins.
size_t NextOpening(std::string_view xml, std::string_view name, size_t from) {
    for (size_t at = xml.find(name, from); at != std::string_view::npos;
         at = xml.find(name, at + 1)) {
        const size_t after = at + name.size();
        if (at == 0 || after >= xml.size() || (xml[after] != '>' && xml[after] != ' ')) {
            continue;
        }
        const size_t open = xml.rfind('<', at);
        if (open == std::string_view::npos || open < from || xml[open + 1] == '/') {
            continue;
        }
        const std::string_view prefix = xml.substr(open + 1, at - open - 1);
        if (prefix.empty() || prefix.back() == ':') {
            return open;
        }
    }
    return std::string_view::npos;
}

/// The files of a WebDAV listing (a 207 multi-status answer): each response's href and ETag.
std::vector<Listed> ParseListing(std::string_view xml) {
    std::vector<Listed> files;
    for (size_t at = NextOpening(xml, "href", 0); at != std::string_view::npos;) {
        const size_t next = NextOpening(xml, "href", at + 1);
        // A response's properties run from its href to the next one.
        const std::string_view response =
            xml.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        const std::optional<std::string_view> href = ElementText(response, "href");
        const std::optional<std::string_view> etag = ElementText(response, "getetag");
        if (href) {
            files.push_back({Unescaped(*href), etag ? Unescaped(*etag) : std::string()});
        }
        at = next;
    }
    return files;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

/// One thread for the secret store's blocking calls, in order. Its end waits for every call
/// handed to it: a password the player signed in with, or asked to forget, is never dropped.
class WebDavGamesService::SecretThread {
public:
    SecretThread() : _thread([this] { Run(); }) {}
    ~SecretThread() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _thread.join();
    }
    void Post(std::function<void()> work) {
        {
            std::lock_guard lock(_mutex);
            _work.push_back(std::move(work));
        }
        _wake.notify_one();
    }

private:
    void Run() {
        while (true) {
            std::function<void()> work;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_work.empty(); });
                if (_work.empty()) {
                    return;
                }
                work = std::move(_work.front());
                _work.pop_front();
            }
            work();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _work;
    bool _stopping = false;
    std::thread _thread;
};

WebDavGamesService::WebDavGamesService(Engine::MainThreadQueue& mainThread,
                                       IPreferences& preferences,
                                       std::unique_ptr<ISecretStore> secrets, Options options)
    : _mainThread(mainThread),
      _preferences(preferences),
      _options(std::move(options)),
      _session(std::make_shared<uint64_t>(0)),
      _secretStore(std::move(secrets)),
      _secrets(std::make_unique<SecretThread>()),
      _http(std::make_unique<Net::HttpWorker>(mainThread)) {
    _account.Server = _preferences.GetString(kServerKey);
    _account.UserName = _preferences.GetString(kUserKey);
}

WebDavGamesService::~WebDavGamesService() {
    _session.reset();
    _http.reset();
    _secrets.reset();
}

namespace {

/// Whether the address after "http://" names this machine, where plain HTTP never leaves it.
bool IsLoopback(std::string_view rest) {
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view name = host;
    if (const size_t at = name.rfind('@'); at != std::string_view::npos) {
        name.remove_prefix(at + 1);
    }
    if (name.starts_with("[")) {
        return name.starts_with("[::1]");
    }
    name = name.substr(0, name.find(':'));
    const bool dotted = std::all_of(name.begin(), name.end(),
                                    [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    return name == "localhost" || (name.starts_with("127.") && dotted);
}

}  // namespace

std::string WebDavGamesService::NormalizeServer(const std::string& typed) {
    std::string server = typed;
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    server.erase(server.begin(), std::find_if(server.begin(), server.end(), notSpace));
    server.erase(std::find_if(server.rbegin(), server.rend(), notSpace).base(), server.end());
    while (!server.empty() && server.back() == '/') {
        server.pop_back();
    }
    if (server.empty() || std::any_of(server.begin(), server.end(), [](unsigned char c) {
            return std::isspace(c) || c < 0x20 || c == 0x7f;
        })) {
        return {};
    }
    std::string lower = server;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
        if (lower.find("://") != std::string::npos) {
            return {};  // another scheme
        }
        server = "https://" + server;
    } else if (lower.rfind("http://", 0) == 0 && !IsLoopback(lower.substr(7))) {
        return {};  // the password would cross the network in the clear
    }
    return server;
}

std::string WebDavGamesService::UserId() const {
    if (!_signedIn) {
        return {};
    }
    std::string_view server = _account.Server;
    if (const size_t scheme = server.find("://"); scheme != std::string_view::npos) {
        server.remove_prefix(scheme + 3);
    }
    return _account.UserName + "@" + std::string(server);
}

std::string WebDavGamesService::UserName() const {
    return _signedIn ? _account.UserName : std::string();
}

bool WebDavGamesService::NeedsAccount() const {
    return !_signedIn && (_account.Server.empty() || _account.UserName.empty() || _needsAccount);
}

void WebDavGamesService::UseAccount(Account account) {
    account.Server = NormalizeServer(account.Server);
    _account = std::move(account);
    _accountTyped = true;
}

Account WebDavGamesService::LastAccount() const {
    return {_account.Server, _account.UserName, {}};
}

std::string WebDavGamesService::FolderUrl() const {
    return _account.Server + "/" + kFolder + "/";
}

Net::HttpRequest WebDavGamesService::Request(std::string method, const std::string& url) const {
    Net::HttpRequest request;
    request.Method = std::move(method);
    request.Url = url;
    request.UserName = _account.UserName;
    request.Password = _account.Password;
    request.ConnectTimeout = _options.ConnectTimeout;
    request.TotalTimeout = _options.TotalTimeout;
    request.MaxBodyBytes = kMaxSmallAnswerBytes;
    request.CaFile = _options.CaFile;
    return request;
}

void WebDavGamesService::Submit(Net::HttpRequest request,
                                std::function<void(Expected<Net::HttpResponse>)> done) {
    std::weak_ptr<uint64_t> session = _session;
    _http->Submit(std::move(request),
                  [session, done = std::move(done)](Expected<Net::HttpResponse> response) mutable {
                      if (!session.expired()) {
                          done(std::move(response));
                      }
                  });
}

void WebDavGamesService::SignIn(std::function<void(bool signedIn)> done) {
    if (_signedIn) {
        AnswerOnMainThread(_mainThread, std::move(done), true);
        return;
    }
    if (_account.Server.empty() || _account.UserName.empty()) {
        SignInAnswered(false,
                       _account.Server.empty() && !_accountTyped
                           ? "no account to sign in with"
                           : "the server address or the user name is missing",
                       std::move(done));
        return;
    }
    if (_accountTyped) {
        CheckAccount(std::move(done), false);
        return;
    }
    // The kept password, from the keyring or the file, off the main thread.
    std::weak_ptr<uint64_t> session = _session;
    Engine::MainThreadQueue* mainThread = &_mainThread;
    ISecretStore* secrets = _secretStore.get();
    const std::string server = _account.Server;
    const std::string user = _account.UserName;
    _secrets->Post([=, this, done = std::move(done)]() mutable {
        Expected<std::optional<std::string>> kept = secrets->Lookup(server, user);
        mainThread->Post([=, this, kept = std::move(kept), done = std::move(done)]() mutable {
            if (session.expired()) {
                return;
            }
            if (!kept || !kept.Value()) {
                _needsAccount = true;
                SignInAnswered(false, kept ? "no password is kept" : kept.Error(), std::move(done));
                return;
            }
            _account.Password = std::move(*kept.Value());
            CheckAccount(std::move(done), false);
        });
    });
}

void WebDavGamesService::CheckAccount(std::function<void(bool)> done, bool madeFolder) {
    Net::HttpRequest request = Request("PROPFIND", FolderUrl());
    request.Headers = {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}};
    request.Body = std::string(kListing);
    Submit(std::move(request), [this, done = std::move(done),
                                madeFolder](Expected<Net::HttpResponse> answer) mutable {
        if (!answer) {
            SignInAnswered(false, answer.Error(), std::move(done));
            return;
        }
        const long status = answer.Value().Status;
        if (Succeeded(status)) {
            SignInAnswered(true, {}, std::move(done));
        } else if (status == 404 && !madeFolder) {
            // A new account: its folder is made once.
            Submit(Request("MKCOL", FolderUrl()),
                   [this, done = std::move(done)](Expected<Net::HttpResponse> made) mutable {
                       if (made && (Succeeded(made.Value().Status) || made.Value().Status == 405)) {
                           CheckAccount(std::move(done), true);
                       } else {
                           SignInAnswered(
                               false,
                               made ? "the folder " + std::string(kFolder) +
                                          " could not be made: " + StatusError(made.Value().Status)
                                    : made.Error(),
                               std::move(done));
                       }
                   });
        } else {
            _needsAccount = status == 401 || status == 403;
            SignInAnswered(false, StatusError(status), std::move(done));
        }
    });
}

void WebDavGamesService::SignInAnswered(bool ok, const std::string& error,
                                        std::function<void(bool)> done) {
    if (ok) {
        _signedIn = true;
        _needsAccount = false;
        _signInError.clear();
        _preferences.SetString(kServerKey, _account.Server);
        _preferences.SetString(kUserKey, _account.UserName);
        _preferences.Save();
        if (_accountTyped) {
            ISecretStore* secrets = _secretStore.get();
            _secrets->Post([secrets, account = _account] {
                if (Expected<void> kept =
                        secrets->Store(account.Server, account.UserName, account.Password);
                    !kept) {
                    Log::Warning("The cloud password could not be kept in " + secrets->Describe() +
                                 ": " + kept.Error());
                }
            });
        }
        _accountTyped = false;
        Log::Info("Signed in to the cloud save as " + UserId());
    } else {
        _signInError = error;
        Log::Warning("Cloud sign-in to " +
                     (_account.Server.empty() ? "no server" : _account.Server) +
                     " failed: " + error);
    }
    AnswerOnMainThread(_mainThread, std::move(done), ok);
}

void WebDavGamesService::SignOut() {
    if (_signedIn || _accountTyped) {
        ISecretStore* secrets = _secretStore.get();
        _secrets->Post([secrets, server = _account.Server, user = _account.UserName] {
            secrets->Clear(server, user);
        });
    }
    _signedIn = false;
    _accountTyped = false;
    _account.Password.clear();
    _versions.clear();
}

void WebDavGamesService::Look(const std::string& name,
                              std::function<void(Expected<std::pair<Version, double>>)> done) {
    using Answer = Expected<std::pair<Version, double>>;
    Net::HttpRequest request = Request("PROPFIND", FolderUrl());
    request.Headers = {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}};
    request.Body = std::string(kListing);
    request.MaxBodyBytes = kMaxListingBytes;
    Submit(std::move(request), [this, name, done = std::move(done)](
                                   Expected<Net::HttpResponse> answer) mutable {
        if (!answer) {
            done(Answer::Fail(answer.Error()));
            return;
        }
        const long status = answer.Value().Status;
        if (status == 404) {
            done(std::pair<Version, double>{{}, 0.0});
            return;
        }
        if (!Succeeded(status)) {
            done(Answer::Fail(StatusError(status)));
            return;
        }
        Version version;
        bool hasMetadata = false;
        for (const Listed& file : ParseListing(answer.Value().Body)) {
            if (EndsWith(file.Href, "/" + name)) {
                version = {file.ETag, true};
            } else if (EndsWith(file.Href, "/" + name + ".json")) {
                hasMetadata = true;
            }
        }
        if (!version.Exists || !hasMetadata) {
            done(std::pair<Version, double>{version, 0.0});
            return;
        }
        Net::HttpRequest metadata = Request("GET", FolderUrl() + name + ".json");
        metadata.MaxBodyBytes = kMaxMetadataBytes;
        Submit(std::move(metadata), [name, version, done = std::move(done)](
                                        Expected<Net::HttpResponse> meta) mutable {
            double played = 0;
            if (meta && Succeeded(meta.Value().Status)) {
                Expected<nlohmann::json> json = ParseJsonObject<nlohmann::json>(meta.Value().Body);
                const auto it =
                    json ? json.Value().find("PlayedSeconds") : nlohmann::json::iterator();
                if (json && it != json.Value().end() && it->is_number() && it->get<double>() >= 0) {
                    played = it->get<double>();
                } else {
                    Log::Warning("The cloud copy's " + name + ".json holds no play time");
                }
            }
            done(std::pair<Version, double>{version, played});
        });
    });
}

void WebDavGamesService::OpenSavedGame(const std::string& name,
                                       std::function<void(Expected<SavedGame>)> done) {
    if (!_signedIn) {
        AnswerOnMainThread(_mainThread, std::move(done),
                           Expected<SavedGame>::Fail("not signed in to a games service"));
        return;
    }
    Look(name,
         [this, name, done = std::move(done)](Expected<std::pair<Version, double>> looked) mutable {
             if (!looked) {
                 done(Expected<SavedGame>::Fail(looked.Error()));
                 return;
             }
             _versions[name] = looked.Value().first;
             done(SavedGame{name, looked.Value().second});
         });
}

void WebDavGamesService::ReadSavedGame(const SavedGame& game,
                                       std::function<void(Expected<std::vector<uint8_t>>)> done) {
    using Answer = Expected<std::vector<uint8_t>>;
    if (!_signedIn) {
        AnswerOnMainThread(_mainThread, std::move(done),
                           Answer::Fail("not signed in to a games service"));
        return;
    }
    Net::HttpRequest request = Request("GET", FolderUrl() + game.Name);
    request.MaxBodyBytes = _options.MaxSavedGameBytes;
    Submit(std::move(request), [this, name = game.Name, done = std::move(done)](
                                   Expected<Net::HttpResponse> answer) mutable {
        if (!answer) {
            done(Answer::Fail(answer.Error()));
            return;
        }
        const Net::HttpResponse& response = answer.Value();
        if (response.Status == 404) {
            _versions[name] = {};
            done(std::vector<uint8_t>());  // an account's first saved game is empty
            return;
        }
        if (!Succeeded(response.Status)) {
            done(Answer::Fail(StatusError(response.Status)));
            return;
        }
        if (const std::string etag = response.Header("etag"); !etag.empty()) {
            _versions[name] = {etag, true};
        }
        done(std::vector<uint8_t>(response.Body.begin(), response.Body.end()));
    });
}

void WebDavGamesService::CommitSavedGame(const SavedGame& game, std::vector<uint8_t> bytes,
                                         double playedSeconds,
                                         std::function<void(Expected<void>)> done) {
    if (!_signedIn) {
        AnswerOnMainThread(_mainThread, std::move(done),
                           Expected<void>::Fail("not signed in to a games service"));
        return;
    }
    Put(game.Name, std::make_shared<std::vector<uint8_t>>(std::move(bytes)), playedSeconds, false,
        std::move(done));
}

void WebDavGamesService::Put(const std::string& name, std::shared_ptr<std::vector<uint8_t>> bytes,
                             double playedSeconds, bool retried,
                             std::function<void(Expected<void>)> done) {
    Net::HttpRequest request = Request("PUT", FolderUrl() + name);
    request.Body.assign(bytes->begin(), bytes->end());
    request.Headers = {{"Content-Type", "application/octet-stream"}};
    const Version seen = _versions[name];
    // Only over the version this device last saw, or into an empty place.
    if (seen.Exists && !seen.ETag.empty()) {
        request.Headers.emplace_back("If-Match", seen.ETag);
    } else {
        request.Headers.emplace_back("If-None-Match", "*");
    }
    Submit(std::move(request), [this, name, bytes, playedSeconds, retried, done = std::move(done)](
                                   Expected<Net::HttpResponse> answer) mutable {
        if (!answer) {
            done(Expected<void>::Fail(answer.Error()));
            return;
        }
        const long status = answer.Value().Status;
        if (Succeeded(status)) {
            _versions[name] = {answer.Value().Header("etag"), true};
            PutMetadata(name, playedSeconds, std::move(done));
            return;
        }
        if (status != 412 || retried) {
            done(Expected<void>::Fail(status == 412 ? "another device keeps writing the copy"
                                                    : StatusError(status)));
            return;
        }
        // Another device wrote since: the version played longer is kept.
        Look(name, [this, name, bytes, playedSeconds,
                    done = std::move(done)](Expected<std::pair<Version, double>> looked) mutable {
            if (!looked) {
                done(Expected<void>::Fail(looked.Error()));
                return;
            }
            const double theirs = looked.Value().second;
            _versions[name] = looked.Value().first;
            if (theirs > playedSeconds) {
                done(Expected<void>::Fail(
                    "the cloud holds a version played longer (" +
                    std::to_string(static_cast<int64_t>(theirs)) + " s against " +
                    std::to_string(static_cast<int64_t>(playedSeconds)) + " s); it is kept"));
                return;
            }
            Put(name, bytes, playedSeconds, true, std::move(done));
        });
    });
}

void WebDavGamesService::PutMetadata(const std::string& name, double playedSeconds,
                                     std::function<void(Expected<void>)> done) {
    Net::HttpRequest request = Request("PUT", FolderUrl() + name + ".json");
    request.Headers = {{"Content-Type", "application/json"}};
    request.Body = nlohmann::json{{"Version", 1}, {"PlayedSeconds", playedSeconds}}.dump();
    Submit(std::move(request),
           [done = std::move(done)](Expected<Net::HttpResponse> answer) mutable {
               if (!answer) {
                   done(Expected<void>::Fail(answer.Error()));
               } else if (!Succeeded(answer.Value().Status)) {
                   done(Expected<void>::Fail("the play time was not kept: " +
                                             StatusError(answer.Value().Status)));
               } else {
                   done(Expected<void>::Ok());
               }
           });
}

}  // namespace Tesk::Cloud
