// Feeds arbitrary bytes to the localization table reader, and every text it accepts (and the
// raw bytes themselves) through the case rules and the placeholder filler: nothing may crash,
// hang, or turn well-formed UTF-8 into malformed UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/util/Utf8.h"
#include "services/localization/LocalizationManager.h"
#include "services/localization/SerializationHandler.h"
#include "services/localization/TextFormat.h"
#include "services/localization/TextInfo.h"

namespace Loc = Tesk::Localization;

namespace {

const Loc::TextInfo& Turkish() {
    static const Loc::TextInfo info = [] {
        std::string error;
        return Loc::TextInfo::ForCulture("tr-TR", error).value_or(Loc::TextInfo());
    }();
    return info;
}

void CheckText(std::string_view text) {
    if (!Tesk::IsUtf8(text)) {
        return;
    }
    const Loc::TextInfo& info = Turkish();
    for (const std::string& changed : {info.ToUpper(text), info.ToLower(text),
                                       info.ToTitleCase(text), Loc::FormatText(text, {"1", "ü"})}) {
        if (!Tesk::IsUtf8(changed)) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckText(bytes);
    std::string error;
    const auto table =
        Loc::SerializationHandler::TryDeserialize<Loc::LocalizationManager::LocalizationData>(
            bytes, {}, error);
    if (!table) {
        if (error.empty()) {
            __builtin_trap();  // every refusal says why
        }
        return 0;
    }
    for (const auto& [key, text] : table->items) {
        CheckText(text);
    }
    return 0;
}
