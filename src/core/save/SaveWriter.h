#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/save/FileManager.h"
#include "core/util/Expected.h"

namespace Tesk::Save {

/// Writes save files on a thread of its own, so that a save costs the frame only the
/// serialising: the flushes and renames (nearly all of a save's time, in the kernel) happen
/// here. Writes handed over while others wait are merged, the newest bytes of each file
/// winning, and written together. Each finished round is reported back for the owner's thread
/// to act on; destroying the writer finishes everything handed over first.
class SaveWriter {
public:
    /// One round of writes as it ended.
    struct Outcome {
        std::vector<std::string> Keys;
        /// Keys whose damaged file was to be set aside first.
        std::vector<std::string> SetAsideKeys;
        /// Handed over by a full save (rather than the player record alone).
        bool FullSave = false;
        Expected<void> Result = Expected<void>::Ok();
        std::vector<std::string> Notes;
    };

    SaveWriter();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Queues the writes and returns at once.
    void Submit(std::vector<PendingWrite> writes, bool fullSave);
    /// The rounds finished since the last call; never waits.
    std::vector<Outcome> TakeFinished();
    /// Waits until everything handed over is on disk (or failed).
    void WaitUntilIdle();

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::vector<PendingWrite> _queued;
    bool _queuedFullSave = false;
    bool _busy = false;
    bool _stopping = false;
    std::vector<Outcome> _finished;
    std::thread _thread;
};

}  // namespace Tesk::Save
