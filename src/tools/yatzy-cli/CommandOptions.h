#pragma once

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Commands.h"

namespace YatzyCli {

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

/// Splits "--name value" and "--name=value" options and "--flag" switches from positional
/// arguments; every option needs a value, a switch takes none, and each may be given once.
/// "--help" (or "-h") anywhere asks for the command's usage instead.
struct Options {
    std::vector<std::pair<std::string_view, std::string_view>> named;
    std::vector<std::string_view> flags;
    std::vector<std::string_view> positional;
    bool help = false;

    bool Has(std::string_view flag) const {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }

    std::optional<std::string_view> Get(std::string_view name) const {
        for (const auto& [n, v] : named) {
            if (n == name) {
                return v;
            }
        }
        return std::nullopt;
    }
};

inline Options ParseOptions(std::span<const std::string_view> args,
                            std::initializer_list<std::string_view> allowed,
                            std::initializer_list<std::string_view> switches = {}) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            options.help = true;
            continue;
        }
        if (!a.starts_with("--")) {
            options.positional.push_back(a);
            continue;
        }
        const size_t equals = a.find('=');
        const std::string_view name = a.substr(0, equals);
        if (std::find(switches.begin(), switches.end(), name) != switches.end()) {
            if (equals != std::string_view::npos) {
                throw UsageError("option " + std::string(name) + " takes no value");
            }
            if (options.Has(name)) {
                throw UsageError("option " + std::string(name) + " is given twice");
            }
            options.flags.push_back(name);
            continue;
        }
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            throw UsageError("unknown option " + std::string(name));
        }
        // Keeping the first or the last of two would hide a typo in a long command.
        if (options.Get(name)) {
            throw UsageError("option " + std::string(name) + " is given twice");
        }
        if (equals != std::string_view::npos) {
            options.named.emplace_back(name, a.substr(equals + 1));
            continue;
        }
        if (i + 1 >= args.size()) {
            throw UsageError("option " + std::string(a) + " needs a value");
        }
        options.named.emplace_back(name, args[++i]);
    }
    return options;
}

/// The game's content folder (assets/), for commands that read the configuration tables.
std::filesystem::path AssetsDir();

}  // namespace YatzyCli
