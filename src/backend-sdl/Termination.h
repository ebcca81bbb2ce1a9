#pragma once

namespace Tesk::Sdl {

/// From now on SIGTERM and SIGINT only note that the run is asked to end, so the frame loops
/// can save and stop with a failure status; a second signal ends the process at once, for a
/// shutdown that does not come. SDL must be told to leave these signals alone
/// (`SDL_HINT_NO_SIGNAL_HANDLERS`), or it turns them into an ordinary quit.
void CatchTerminationSignals();

/// The termination signal that arrived, or 0.
int TerminationSignal();

/// The signal's name, "SIGTERM" or "SIGINT".
const char* SignalName(int signal);

/// The exit status of a run ended by `signal`, as a shell reports one: 128 + the number.
inline int TerminatedStatus(int signal) {
    return 128 + signal;
}

}  // namespace Tesk::Sdl
