#include "backend-sdl/Termination.h"

#include <signal.h>

#include <atomic>

namespace Tesk::Sdl {
namespace {

std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written from a signal handler");

extern "C" void NoteTermination(int signal) {
    g_signal.store(signal, std::memory_order_relaxed);
}

}  // namespace

void CatchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = NoteTermination;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the second signal finds the default action and ends the process.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int TerminationSignal() {
    return g_signal.load(std::memory_order_relaxed);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace Tesk::Sdl
