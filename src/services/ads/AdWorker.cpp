#include "services/ads/AdWorker.h"

#include <algorithm>
#include <cmath>

namespace Tesk::Ads {

ThreadAdWorker::ThreadAdWorker() : _thread([this] { Loop(); }) {}

ThreadAdWorker::~ThreadAdWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void ThreadAdWorker::Post(double delaySeconds, std::function<void()> job) {
    const double delay = std::isfinite(delaySeconds) ? std::max(0.0, delaySeconds) : 0.0;
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(delay));
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(Job{due, _posted++, std::move(job)});
    }
    _wake.notify_all();
}

void ThreadAdWorker::Loop() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_jobs.empty()) {
            _wake.wait(lock);
            continue;
        }
        auto next = std::min_element(_jobs.begin(), _jobs.end(), [](const Job& a, const Job& b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
        });
        if (next->Due > std::chrono::steady_clock::now()) {
            _wake.wait_until(lock, next->Due);
            continue;
        }
        std::function<void()> run = std::move(next->Run);
        _jobs.erase(next);
        lock.unlock();
        run();
        lock.lock();
    }
}

}  // namespace Tesk::Ads
