#include "services/localization/SerializationHandler.h"

#include <stdexcept>

#include "core/util/Json.h"

namespace Tesk::Localization {

nlohmann::json SerializationHandler::ParseStrict(const std::string& text) {
    Expected<nlohmann::json> document = ParseJson(text, {.RefuseDuplicateKeys = true});
    if (!document) {
        throw std::runtime_error(document.Error());
    }
    return std::move(document).Value();
}

}  // namespace Tesk::Localization
