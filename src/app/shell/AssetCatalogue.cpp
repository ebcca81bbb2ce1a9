#include "app/shell/AssetCatalogue.h"

#include <fstream>
#include <iterator>

namespace Tesk::App {

void AssetHandle::Succeed(std::shared_ptr<const LoadedAsset> result) {
    if (_done) {
        return;
    }
    _result = std::move(result);
    _done = true;
    Completed.Emit(*this);
}

void AssetHandle::Fail(std::string error) {
    if (_done) {
        return;
    }
    _error = std::move(error);
    _done = true;
    Completed.Emit(*this);
}

FileAssetCatalogue::FileAssetCatalogue(std::filesystem::path root, std::string extension)
    : _root(std::move(root)), _extension(std::move(extension)) {}

FileAssetCatalogue::~FileAssetCatalogue() = default;

void FileAssetCatalogue::RegisterScreen(std::string address, ScreenBuilder builder) {
    _screens.insert_or_assign(std::move(address), std::move(builder));
}

bool FileAssetCatalogue::ValidAddress(std::string_view address) {
    if (address.empty() || address.front() == '/') {
        return false;
    }
    // Addresses stay inside the catalogue's folder.
    const std::filesystem::path path{std::string(address)};
    for (const auto& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::filesystem::path FileAssetCatalogue::PathOf(std::string_view address) const {
    return _root / (std::string(address) + _extension);
}

std::shared_ptr<AssetHandle> FileAssetCatalogue::Load(const AssetReference& reference,
                                                      AssetKind kind) {
    auto handle = std::make_shared<AssetHandle>();
    Job job{handle, reference.Address, kind, {}};
    if (!ValidAddress(reference.Address)) {
        _ready.push_back({std::move(job), {}, "no such asset address"});
        return handle;
    }
    Entry& entry = _entries[reference.Address];
    ++entry.loads;
    // Loaded data and screens built by code need no disk, but still end in a later poll, as
    // every load does.
    if (entry.asset != nullptr || kind == AssetKind::ScreenTemplate) {
        _ready.push_back({std::move(job), {}, {}});
        return handle;
    }
    job.path = PathOf(reference.Address);
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    if (!_worker.joinable()) {
        _worker = std::jthread([this](std::stop_token stop) { Work(std::move(stop)); });
    }
    _wake.notify_one();
    return handle;
}

void FileAssetCatalogue::Release(const AssetReference& reference) {
    const auto it = _entries.find(reference.Address);
    if (it == _entries.end() || it->second.loads == 0) {
        return;
    }
    if (--it->second.loads == 0) {
        _entries.erase(it);
    }
}

void FileAssetCatalogue::Poll() {
    std::vector<Finished> batch = std::exchange(_ready, {});
    {
        std::lock_guard lock(_mutex);
        for (Finished& f : _finished) {
            batch.push_back(std::move(f));
        }
        _finished.clear();
    }
    for (Finished& f : batch) {
        Finish(std::move(f));
    }
}

size_t FileAssetCatalogue::LoadedCount() const {
    size_t count = 0;
    for (const auto& [address, entry] : _entries) {
        count += entry.asset != nullptr ? 1 : 0;
    }
    return count;
}

void FileAssetCatalogue::Finish(Finished finished) {
    Job& job = finished.job;
    const auto it = _entries.find(job.address);
    std::string error = std::move(finished.error);
    ScreenBuilder screen;
    if (error.empty() && job.kind == AssetKind::ScreenTemplate) {
        const auto s = _screens.find(job.address);
        if (s == _screens.end()) {
            error = "no screen template is registered for this address";
        } else {
            screen = s->second;
        }
    }
    if (!error.empty()) {
        // A failed load holds nothing, so it gives its count back at once.
        if (it != _entries.end() && --it->second.loads <= 0 && it->second.asset == nullptr) {
            _entries.erase(it);
        }
        job.handle->Fail(std::move(error));
        return;
    }
    std::shared_ptr<const LoadedAsset> asset;
    if (it != _entries.end() && it->second.asset != nullptr) {
        asset = it->second.asset;
    } else {
        asset = std::make_shared<const LoadedAsset>(
            LoadedAsset{job.address, job.kind, std::move(finished.bytes), std::move(screen)});
        // Released before it arrived: the handle still gets it, the catalogue keeps nothing.
        if (it != _entries.end()) {
            it->second.asset = asset;
        }
    }
    job.handle->Succeed(std::move(asset));
}

void FileAssetCatalogue::Work(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            if (!_wake.wait(lock, stop, [this] { return !_jobs.empty(); })) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        Finished finished{std::move(job), {}, {}};
        std::ifstream in(finished.job.path, std::ios::binary);
        if (in) {
            finished.bytes.assign(std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>());
        } else {
            finished.error = finished.job.path.string() + " could not be read";
        }
        std::lock_guard lock(_mutex);
        _finished.push_back(std::move(finished));
    }
}

}  // namespace Tesk::App
