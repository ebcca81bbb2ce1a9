/*
 * Diverts log output into two lists so that a test can assert on errors and warnings; messages of
 * other levels are dropped.
 */
#pragma once

#include <string>
#include <vector>

#include "core/log/Log.h"

namespace Tesk::Testing {

/// Collects what logic logs while alive.
struct LogCapture {
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;

    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) {
                Errors.emplace_back(message);
            } else if (level == LogLevel::Warning) {
                Warnings.emplace_back(message);
            }
        });
    }
    // Installs an empty sink instead of the previous one, so captures do not nest.
    ~LogCapture() { Log::SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

}  // namespace Tesk::Testing
