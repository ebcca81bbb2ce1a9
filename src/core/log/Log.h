#pragma once

#include <functional>
#include <string_view>

namespace Tesk {

enum class LogLevel { Info, Warning, Error };

/// The log that logic writes its handled failures to. The engine installs its own sink at
/// start (and tests install a recording one); without one, lines go to standard error.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Replaces the sink; an empty sink restores the standard-error default.
    static void SetSink(Sink sink);

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);
};

}  // namespace Tesk
