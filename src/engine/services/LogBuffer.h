#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/log/Log.h"

namespace Tesk::Engine {

/// The engine's record of every line written to the game's log, so tests (and a debug
/// overlay) can read back what happened. While installed it is the log's sink; it can pass
/// each line on to standard error as well.
class LogBuffer {
public:
    struct Line {
        LogLevel Level;
        std::string Text;
    };

    LogBuffer() = default;
    LogBuffer(const LogBuffer&) = delete;
    LogBuffer& operator=(const LogBuffer&) = delete;
    ~LogBuffer();

    /// Makes this buffer the log's sink; `echo` also prints each line to standard error.
    void Install(bool echo = false);
    /// Restores the log's default sink if this buffer is installed.
    void Uninstall();

    /// Records one line (what the sink calls).
    void Add(LogLevel level, std::string_view text);

    const std::vector<Line>& Lines() const { return _lines; }
    /// Whether some line of `level` contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level) const;
    /// Whether some line of any level contains `fragment`.
    bool Contains(std::string_view fragment) const;
    /// How many lines contain `fragment` (every line when it is empty).
    size_t Count(std::string_view fragment = {}) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    bool _installed = false;
    bool _echo = false;
};

}  // namespace Tesk::Engine
