#include "core/log/Log.h"

#include <cstdio>
#include <utility>

namespace Tesk {
namespace {

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

}  // namespace

void Log::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    static constexpr const char* kPrefix[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[%s] %.*s\n", kPrefix[static_cast<int>(level)],
                 static_cast<int>(message.size()), message.data());
}

}  // namespace Tesk
