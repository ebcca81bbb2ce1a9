// yatzy-cli minigames sevenup: not built yet.

#include <string>

#include "Commands.h"

namespace YatzyCli {

int RunSevenUp(std::span<const std::string_view> /*args*/, Io /*io*/) {
    throw UsageError("minigames sevenup: not built yet");
}

}  // namespace YatzyCli
