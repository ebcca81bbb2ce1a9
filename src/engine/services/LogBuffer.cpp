/*
 * Stores log lines in memory by installing itself as the log's sink; each line arrives through
 * Add, and the queries scan what was stored.
 */
#include "engine/services/LogBuffer.h"

#include <cstdio>

namespace Tesk::Engine {

LogBuffer::~LogBuffer() {
    Uninstall();
}

void LogBuffer::Install(bool echo) {
    _echo = echo;
    _installed = true;
    // The sink captures this, so it must be removed before the buffer dies; the destructor does
    // so.
    Log::SetSink([this](LogLevel level, std::string_view text) { Add(level, text); });
}

void LogBuffer::Uninstall() {
    // Without this check, destroying a buffer that was never installed would reset a sink set by
    // another.
    if (_installed) {
        Log::SetSink({});
        _installed = false;
    }
}

void LogBuffer::Add(LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
    if (_echo) {
        static constexpr const char* kPrefix[] = {"info", "warning", "error"};
        // The level's number indexes kPrefix, so the names must follow the order of LogLevel.
        std::fprintf(stderr, "[%s] %.*s\n", kPrefix[static_cast<int>(level)],
                     static_cast<int>(text.size()), text.data());
    }
}

bool LogBuffer::Contains(std::string_view fragment, LogLevel level) const {
    for (const Line& line : _lines) {
        if (line.Level == level && line.Text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogBuffer::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

size_t LogBuffer::Count(std::string_view fragment) const {
    size_t n = 0;
    for (const Line& line : _lines) {
        n += line.Text.find(fragment) != std::string::npos ? 1 : 0;
    }
    return n;
}

}  // namespace Tesk::Engine
