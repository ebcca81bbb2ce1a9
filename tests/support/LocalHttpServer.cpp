#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace Tesk::Test {

namespace {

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

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("LocalHttpServer: " + what);
}

int BindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Fail("no socket");
    }
    const int reuse = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        Fail("cannot bind 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

const char* ReasonOf(long status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 207:
            return "Multi-Status";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 409:
            return "Conflict";
        case 412:
            return "Precondition Failed";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

}  // namespace

std::string ServedRequest::Header(std::string_view lowerName) const {
    for (const auto& [name, value] : Headers) {
        if (name == lowerName) {
            return value;
        }
    }
    return {};
}

/// The servers' TLS context with a key and self-signed certificate made for the process, so a
/// server started again is trusted by what trusted the first.
struct LocalHttpServer::Tls {
    SSL_CTX* Context = nullptr;
    std::string Folder;
    std::string CertificateFile;

    ~Tls() {
        SSL_CTX_free(Context);
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }

    static const Tls& OfProcess() {
        static Tls tls;
        static std::once_flag made;
        std::call_once(made, [] {
            std::string folder =
                (std::filesystem::temp_directory_path() / "yatzy-http-XXXXXX").string();
            if (mkdtemp(folder.data()) == nullptr) {
                Fail("cannot make a folder for the certificate");
            }
            tls.Folder = folder;
            tls.CertificateFile = folder + "/server.pem";
            tls.Make(tls.CertificateFile);
        });
        return tls;
    }

    void Make(const std::string& certificatePath) {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = X509_new();
        if (key == nullptr || certificate == nullptr) {
            Fail("cannot make a key");
        }
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), std::rand() + 1L);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 7 * 86400);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Yatzy test server"), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate, name);
        X509V3_CTX extensions;
        X509V3_set_ctx_nodb(&extensions);
        X509V3_set_ctx(&extensions, certificate, certificate, nullptr, nullptr, 0);
        const std::pair<int, const char*> wanted[] = {
            {NID_basic_constraints, "critical,CA:TRUE"},
            {NID_key_usage, "critical,digitalSignature,keyCertSign"},
            {NID_ext_key_usage, "serverAuth"},
            {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
        };
        for (const auto& [nid, value] : wanted) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &extensions, nid, value);
            if (extension == nullptr) {
                Fail("cannot add a certificate extension");
            }
            X509_add_ext(certificate, extension, -1);
            X509_EXTENSION_free(extension);
        }
        if (X509_sign(certificate, key, EVP_sha256()) == 0) {
            Fail("cannot sign the certificate");
        }
        FILE* file = std::fopen(certificatePath.c_str(), "w");
        if (file == nullptr || PEM_write_X509(file, certificate) == 0) {
            Fail("cannot write " + certificatePath);
        }
        std::fclose(file);

        Context = SSL_CTX_new(TLS_server_method());
        if (Context == nullptr || SSL_CTX_use_certificate(Context, certificate) != 1 ||
            SSL_CTX_use_PrivateKey(Context, key) != 1) {
            Fail("cannot set up TLS");
        }
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

LocalHttpServer::LocalHttpServer(Handler handler, Scheme scheme, int port)
    : _handler(std::move(handler)), _scheme(scheme), _port(port) {
    // A client hanging up mid-answer must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (_scheme == Scheme::Https) {
        _tls = &Tls::OfProcess();
        _caFile = _tls->CertificateFile;
    }
    _listener = BindLoopback(_port);
    if (listen(_listener, 16) != 0) {
        Fail("cannot listen");
    }
    _acceptor = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    Stop();
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return std::string(_scheme == Scheme::Https ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

std::vector<ServedRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

void LocalHttpServer::Stop() {
    if (_stopping.exchange(true)) {
        return;
    }
    if (_acceptor.joinable()) {
        _acceptor.join();
    }
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(_mutex);
        for (int fd : _openFds) {
            shutdown(fd, SHUT_RDWR);
        }
        connections = std::move(_connections);
    }
    _stopped.notify_all();
    for (auto& connection : connections) {
        connection.join();
    }
    close(_listener);
}

void LocalHttpServer::AcceptLoop() {
    while (!_stopping.load()) {
        pollfd waiting{_listener, POLLIN, 0};
        if (poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        const int fd = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::lock_guard lock(_mutex);
        _openFds.push_back(fd);
        _connections.emplace_back([this, fd] { Serve(fd); });
    }
}

void LocalHttpServer::Serve(int fd) {
    SSL* ssl = nullptr;
    if (_tls) {
        ssl = SSL_new(_tls->Context);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            ssl = nullptr;
        }
    }
    const bool usable = !_tls || ssl != nullptr;
    auto readSome = [&](std::string& into) {
        char buffer[16384];
        const long got = ssl != nullptr ? SSL_read(ssl, buffer, sizeof buffer)
                                        : recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return false;
        }
        into.append(buffer, static_cast<size_t>(got));
        return true;
    };
    auto writeAll = [&](std::string_view data) {
        while (!data.empty() && !_stopping.load()) {
            const long sent = ssl != nullptr
                                  ? SSL_write(ssl, data.data(), static_cast<int>(data.size()))
                                  : send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            data.remove_prefix(static_cast<size_t>(sent));
        }
        return data.empty();
    };

    std::string input;
    size_t headerEnd = std::string::npos;
    while (usable && headerEnd == std::string::npos && input.size() < (1 << 16) &&
           readSome(input)) {
        headerEnd = input.find("\r\n\r\n");
    }
    if (headerEnd != std::string::npos) {
        ServedRequest request;
        std::string_view head(input.data(), headerEnd);
        const size_t lineEnd = head.find("\r\n");
        const std::string_view requestLine = head.substr(0, lineEnd);
        const size_t space = requestLine.find(' ');
        const size_t space2 = requestLine.find(' ', space + 1);
        request.Method = std::string(requestLine.substr(0, space));
        request.Target = std::string(requestLine.substr(space + 1, space2 - space - 1));
        size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            size_t next = head.find("\r\n", at);
            if (next == std::string_view::npos) {
                next = head.size();
            }
            const std::string_view line = head.substr(at, next - at);
            if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
                request.Headers.emplace_back(Lower(Trim(line.substr(0, colon))),
                                             std::string(Trim(line.substr(colon + 1))));
            }
            at = next + 2;
        }
        const std::string declared = request.Header("content-length");
        const size_t length = declared.empty() ? 0 : std::stoul(declared);
        request.Body = input.substr(headerEnd + 4);
        while (request.Body.size() < length && readSome(request.Body)) {
        }
        {
            std::lock_guard lock(_mutex);
            _requests.push_back(request);
        }
        const ScriptedAnswer answer = _handler(request);
        switch (answer.Send) {
            case ScriptedAnswer::Delivery::Whole: {
                std::string out = "HTTP/1.1 " + std::to_string(answer.Status) + " " +
                                  ReasonOf(answer.Status) + "\r\n";
                for (const auto& [name, value] : answer.Headers) {
                    out += name + ": " + value + "\r\n";
                }
                out += "Content-Length: " + std::to_string(answer.Body.size()) +
                       "\r\nConnection: close\r\n\r\n" + answer.Body;
                writeAll(out);
                break;
            }
            case ScriptedAnswer::Delivery::Silent: {
                std::unique_lock lock(_mutex);
                _stopped.wait(lock, [this] { return _stopping.load(); });
                break;
            }
            case ScriptedAnswer::Delivery::Endless: {
                if (writeAll("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) {
                    const std::string chunk(1 << 16, 'x');
                    while (writeAll(chunk)) {
                    }
                }
                break;
            }
        }
    }
    if (ssl != nullptr) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    {
        std::lock_guard lock(_mutex);
        _openFds.erase(std::remove(_openFds.begin(), _openFds.end(), fd), _openFds.end());
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
}

int UnusedPort() {
    int port = 0;
    close(BindLoopback(port));
    return port;
}

}  // namespace Tesk::Test
