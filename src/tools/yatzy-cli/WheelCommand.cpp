// yatzy-cli minigames wheel: not built yet.

#include <string>

#include "Commands.h"

namespace YatzyCli {

int RunWheel(std::span<const std::string_view> /*args*/, Io /*io*/) {
    throw UsageError("minigames wheel: not built yet");
}

}  // namespace YatzyCli
