#pragma once

// A real WebDAV server for tests: Debian's lighttpd with its WebDAV module, run as the current
// user on a free port of 127.0.0.1 with basic authentication, from a configuration written
// into a temporary folder. Its document root is a folder the test may read and plant files in.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

extern char** environ;

namespace Tesk::Test {

class WebDavServer {
public:
    static constexpr const char* kBinary = "/usr/sbin/lighttpd";
    static constexpr const char* kModule = "/usr/lib/lighttpd/mod_webdav.so";

    /// Whether the packages are installed (scripts/deps.sh installs them).
    static bool Available() {
        return std::filesystem::exists(kBinary) && std::filesystem::exists(kModule);
    }

    /// Starts the server with these accounts (user, password), all sharing one tree.
    explicit WebDavServer(std::map<std::string, std::string> users = {{"ana", "s3cret"}}) {
        _folder = std::filesystem::temp_directory_path() /
                  ("yatzy-dav-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(_folder / "root");
        {
            std::ofstream file(_folder / "users");
            for (const auto& [user, password] : users) {
                file << user << ':' << password << '\n';
            }
        }
        _port = FreePort();
        std::ofstream(_folder / "lighttpd.conf")
            << "server.modules = (\"mod_auth\", \"mod_authn_file\", \"mod_webdav\")\n"
            << "server.document-root = \"" << (_folder / "root").string() << "\"\n"
            << "server.bind = \"127.0.0.1\"\n"
            << "server.port = " << _port << "\n"
            << "server.errorlog = \"" << (_folder / "error.log").string() << "\"\n"
            << "server.max-request-size = 65536\n"
            << "webdav.activate = \"enable\"\n"
            << "webdav.is-readonly = \"disable\"\n"
            << "auth.backend = \"plain\"\n"
            << "auth.backend.plain.userfile = \"" << (_folder / "users").string() << "\"\n"
            << "auth.require = (\"/\" => (\"method\" => \"basic\", \"realm\" => \"yatzy\", "
               "\"require\" => \"valid-user\"))\n";
        Start();
    }
    ~WebDavServer() {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;

    /// "http://127.0.0.1:<port>".
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int Port() const { return _port; }
    /// What the server serves: the account's files are under it.
    std::filesystem::path Root() const { return _folder / "root"; }
    bool Running() const { return _pid > 0; }

    void Stop() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            int status = 0;
            ::waitpid(_pid, &status, 0);
            _pid = -1;
        }
    }

    /// A port nothing listens on now (taken and let go at once).
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

private:
    void Start() {
        const std::string config = (_folder / "lighttpd.conf").string();
        const char* argv[] = {kBinary, "-D", "-f", config.c_str(), nullptr};
        if (::posix_spawn(&_pid, kBinary, nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            _pid = -1;
            return;
        }
        // Ready once it takes connections.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(_port));
            const bool up =
                ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (up) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Stop();
    }

    std::filesystem::path _folder;
    int _port = 0;
    pid_t _pid = -1;
};

}  // namespace Tesk::Test
