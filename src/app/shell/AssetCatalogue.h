#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/signal/Signal.h"

namespace Tesk::Engine {
class GameObject;
}

namespace Tesk::App {

/// What an asset is loaded as.
enum class AssetKind : uint8_t { Texture, Image, ScreenTemplate };

/// Fills a fresh object with a copy of a screen (its components and children).
using ScreenBuilder = std::function<void(Engine::GameObject&)>;

/// A loaded asset: the bytes of its file and, for a screen template, the code that builds
/// a copy of the screen.
struct LoadedAsset {
    std::string Address;
    AssetKind Kind = AssetKind::Texture;
    std::vector<uint8_t> Bytes;
    ScreenBuilder Screen;
};

/// Names one asset of the catalogue by its address ("dice/3"); empty when not set.
struct AssetReference {
    std::string Address;

    bool IsSet() const { return !Address.empty(); }
};

/// One load in progress. It ends on the main thread, in the catalogue's poll: from then on
/// it reports whether it succeeded and its result, and it raises `Completed` once.
class AssetHandle {
public:
    bool IsDone() const { return _done; }
    bool Succeeded() const { return _done && _result != nullptr; }
    /// The asset, once the load has succeeded.
    const std::shared_ptr<const LoadedAsset>& Result() const { return _result; }
    /// Why the load failed; empty otherwise.
    const std::string& Error() const { return _error; }

    /// Raised on the main thread when the load ends, either way.
    Signal<const AssetHandle&> Completed;

    /// Ends the load with its asset; for catalogues, on the main thread.
    void Succeed(std::shared_ptr<const LoadedAsset> result);
    /// Ends the load without an asset; for catalogues, on the main thread.
    void Fail(std::string error);

private:
    std::shared_ptr<const LoadedAsset> _result;
    std::string _error;
    bool _done = false;
};

/// The on-demand asset catalogue: loads an asset by reference, reports completion through
/// its handle when polled, and releases it when its holder is done with it.
class IAssetCatalogue {
public:
    virtual ~IAssetCatalogue() = default;

    /// Starts loading; the handle ends in a later poll.
    virtual std::shared_ptr<AssetHandle> Load(const AssetReference& reference, AssetKind kind) = 0;
    /// Gives back one load of the asset; its data goes when no load holds it.
    virtual void Release(const AssetReference& reference) = 0;
    /// Ends the loads that are ready; called on the main thread once per frame.
    virtual void Poll() = 0;
};

/// Our catalogue of files: address "dice/3" is `<root>/dice/3.svg`, read on a worker thread
/// so that the frame never waits for the disk. Screen templates are built by code registered
/// for their address. Loaded data is shared between the loads of one address and freed when
/// the last of them is released.
class FileAssetCatalogue final : public IAssetCatalogue {
public:
    explicit FileAssetCatalogue(std::filesystem::path root, std::string extension = ".svg");
    ~FileAssetCatalogue() override;
    FileAssetCatalogue(const FileAssetCatalogue&) = delete;
    FileAssetCatalogue& operator=(const FileAssetCatalogue&) = delete;

    /// Makes `address` a screen template built by `builder`.
    void RegisterScreen(std::string address, ScreenBuilder builder);

    std::shared_ptr<AssetHandle> Load(const AssetReference& reference, AssetKind kind) override;
    void Release(const AssetReference& reference) override;
    void Poll() override;

    /// How many addresses hold loaded data.
    size_t LoadedCount() const;
    /// The file an address is read from.
    std::filesystem::path PathOf(std::string_view address) const;

private:
    struct Job {
        std::shared_ptr<AssetHandle> handle;
        std::string address;
        AssetKind kind;
        std::filesystem::path path;
    };
    struct Finished {
        Job job;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    struct Entry {
        int32_t loads = 0;
        std::shared_ptr<const LoadedAsset> asset;
    };

    void Work(std::stop_token stop);
    void Finish(Finished finished);
    static bool ValidAddress(std::string_view address);

    std::filesystem::path _root;
    std::string _extension;
    std::map<std::string, ScreenBuilder, std::less<>> _screens;
    // Main thread only.
    std::map<std::string, Entry, std::less<>> _entries;
    std::vector<Finished> _ready;

    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::deque<Job> _jobs;
    std::vector<Finished> _finished;
    // Last: stopped and joined before the queues it uses go.
    std::jthread _worker;
};

}  // namespace Tesk::App
