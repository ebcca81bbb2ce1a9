#include "core/save/SaveWriter.h"

#include <algorithm>
#include <utility>

namespace Tesk::Save {

SaveWriter::SaveWriter() : _thread([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void SaveWriter::Submit(std::vector<PendingWrite> writes, bool fullSave) {
    if (writes.empty()) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        for (PendingWrite& write : writes) {
            // The newest of a file takes the older's place: the order files were first handed
            // over in holds (a match's file ahead of the stake written after it).
            auto same = std::ranges::find(_queued, write.Key, &PendingWrite::Key);
            if (same != _queued.end()) {
                write.SetAsideFirst = same->SetAsideFirst || write.SetAsideFirst;
                *same = std::move(write);
            } else {
                _queued.push_back(std::move(write));
            }
        }
        _queuedFullSave = _queuedFullSave || fullSave;
    }
    _wake.notify_one();
}

std::vector<SaveWriter::Outcome> SaveWriter::TakeFinished() {
    std::lock_guard lock(_mutex);
    return std::exchange(_finished, {});
}

void SaveWriter::WaitUntilIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queued.empty() && !_busy; });
}

void SaveWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queued.empty(); });
        if (_queued.empty()) {
            return;  // stopping, with nothing left to write
        }
        std::vector<PendingWrite> writes = std::exchange(_queued, {});
        Outcome outcome;
        outcome.FullSave = std::exchange(_queuedFullSave, false);
        _busy = true;
        lock.unlock();

        for (const PendingWrite& write : writes) {
            outcome.Keys.push_back(write.Key);
            if (write.SetAsideFirst) {
                outcome.SetAsideKeys.push_back(write.Key);
            }
        }
        outcome.Result = FileManager::WriteAll(writes, outcome.Notes);

        lock.lock();
        _busy = false;
        _finished.push_back(std::move(outcome));
        if (_queued.empty()) {
            _idle.notify_all();
        }
    }
}

}  // namespace Tesk::Save
