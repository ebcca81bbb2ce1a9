// yatzy-cli minigames scratch: not built yet.

#include <string>

#include "Commands.h"

namespace YatzyCli {

int RunScratch(std::span<const std::string_view> /*args*/, Io /*io*/) {
    throw UsageError("minigames scratch: not built yet");
}

}  // namespace YatzyCli
