// The game's start (Boot and its first frames) with the services it talks to pointed nowhere,
// at a port that refuses, and at a server that takes the connection and never answers: the
// start must cost the same in all three.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/App.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/services/TextResources.h"

namespace Tesk {
namespace {

namespace fs = std::filesystem;

/// A listening socket on 127.0.0.1 that never accepts: connections complete in the kernel and
/// then hear nothing. Closed, its port refuses.
struct Listener {
    Listener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Listener() { close(fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    int fd = -1;
    int port = 0;
};

enum class Network { NotSet, Refused, Silent };

void BM_StartWithTheNetworkDown(benchmark::State& state) {
    const auto network = static_cast<Network>(state.range(0));
    Listener listener;
    if (network == Network::Silent) {
        listen(listener.fd, 16);
    }
    const fs::path dir =
        fs::temp_directory_path() / ("yatzy-start-bench-" + std::to_string(getpid()));
    std::optional<Engine::Harness> harness;
    for (auto _ : state) {
        state.PauseTiming();
        harness.reset();
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        if (network != Network::NotSet) {
            std::ofstream(dir / "data" / "prefs.json")
                << "{\"RemoteConfigSource\": \"" << listener.Url() << "/config.json\", "
                << "\"CountryLookupHost\": \"" << listener.Url() << "\"}";
        }
        Engine::EngineOptions options;
        options.TextResources =
            std::make_unique<Engine::FolderTextResources>(YATZY_SOURCE_ASSETS_DIR);
        harness.emplace(std::move(options));
        state.ResumeTiming();

        App::Boot(harness->GetEngine(), {dir / "data", YATZY_SOURCE_ASSETS_DIR, dir / "sounds"});
        for (int frame = 0; frame < 30; ++frame) {
            harness->Step();
        }
    }
    harness.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_StartWithTheNetworkDown)
    ->ArgName("network")
    ->Arg(static_cast<int>(Network::NotSet))
    ->Arg(static_cast<int>(Network::Refused))
    ->Arg(static_cast<int>(Network::Silent))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tesk
