// Feeds arbitrary bytes to the cloud copy's reader, the path a games-service answer takes: the
// format, then the records' rules. Whatever it accepts must come back the same: the decoded
// copy written and read again writes the same bytes, with nothing left to correct.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/log/Log.h"
#include "core/save/CloudData.h"
#include "core/save/DataConverter.h"

namespace Save = Tesk::Save;

namespace {
int g_corrections = 0;  // the values the rules corrected, each one log line
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tesk::Log::SetSink([](Tesk::LogLevel, std::string_view) { ++g_corrections; });
    using Converter = Save::DataConverter;
    auto cloud =
        Converter::ByteArrayToObject<Save::CloudData>(std::span<const std::uint8_t>(data, size));
    if (!cloud) {
        if (cloud.Error().empty()) {
            __builtin_trap();  // a refusal always says why
        }
        return 0;
    }
    auto first = Converter::ObjectToByteArray(&*cloud.Value());
    if (!first) {
        return 0;  // a name that is not valid UTF-8 cannot come from the reader, but may
    }
    g_corrections = 0;
    auto again = Converter::ByteArrayToObject<Save::CloudData>(
        std::span<const std::uint8_t>(*first.Value()));
    if (!again || g_corrections != 0) {
        __builtin_trap();
    }
    auto second = Converter::ObjectToByteArray(&*again.Value());
    if (!second || *second.Value() != *first.Value()) {
        __builtin_trap();
    }
    return 0;
}
