#pragma once

#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace YatzyCli {

/// A wrong argument or a malformed input line: reported on one line, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The streams a command reads and writes, so tests can drive the tool in process.
struct Io {
    std::istream& in;
    std::ostream& out;
};

int RunScore(std::span<const std::string_view> args, Io io);
int RunDecide(std::span<const std::string_view> args, Io io);
int RunSimulate(std::span<const std::string_view> args, Io io);
/// `simulate --versus`: whole matches against the computer, both sides steered.
int RunSimulateVersus(std::span<const std::string_view> args, Io io);
/// `simulate --optimal`: solo games played by the optimal policy.
int RunSimulateOptimal(std::span<const std::string_view> args, Io io);
/// `optimal` (the expected score of optimal play) and `optimal query` (every choice's value).
int RunOptimal(std::span<const std::string_view> args, Io io);
int RunSteer(std::span<const std::string_view> args, Io io);
int RunSave(std::span<const std::string_view> args, Io io, std::ostream& err);
int RunSettle(std::span<const std::string_view> args, Io io);
/// `minigames wheel|scratch|sevenup ...`: the mini-games' rules played out on a seed.
int RunMiniGames(std::span<const std::string_view> args, Io io);
int RunWheel(std::span<const std::string_view> args, Io io);
int RunScratch(std::span<const std::string_view> args, Io io);
int RunSevenUp(std::span<const std::string_view> args, Io io);

/// Runs the tool on its arguments (without the program name); returns the exit status.
int Run(std::span<const std::string_view> args, Io io, std::ostream& err);

}  // namespace YatzyCli
