#pragma once

// The one way the game reads JSON from outside (preferences, content tables, text tables,
// manifests, animations, the tool's input lines): bounded nesting and messages that say what is
// wrong and where.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/util/Expected.h"

namespace Tesk {

/// How deep arrays and objects may nest in a document the game reads. Its own formats nest eight
/// levels at most (an animation key's value); the library's writer, comparison and copies recurse
/// once per level, so a document tens of thousands of levels deep would overflow the stack.
inline constexpr size_t kJsonMaxDepth = 64;

struct JsonReadOptions {
    /// Nested arrays and objects allowed; one more is refused.
    size_t MaxDepth = kJsonMaxDepth;
    /// Refuse an object naming a member twice, which readers otherwise settle silently by
    /// keeping one of the two.
    bool RefuseDuplicateKeys = false;
};

namespace Detail {

/// Empty when `text` nests at most `maxDepth` deep, else the message naming where it goes
/// deeper. Counts brackets outside strings, which is the nesting the parser would build for
/// every prefix it accepts.
std::string JsonDepthFault(std::string_view text, size_t maxDepth);
/// The message for an error the library threw while parsing `text`.
std::string JsonErrorMessage(std::string_view text, const nlohmann::json::exception& error);
std::string JsonDuplicateMessage(const std::string& key);
std::string JsonNotObjectMessage(const char* typeName);

}  // namespace Detail

/// The document in `text`, or why it is not one: "not valid JSON: syntax error at byte 8 while
/// parsing object key - unexpected '}'; ...", "nested deeper than 64 levels at byte 65", or
/// "\"key\" is given twice". `J` is `nlohmann::json` or `nlohmann::ordered_json`.
template <typename J = nlohmann::json>
Expected<J> ParseJson(std::string_view text, const JsonReadOptions& options = {}) {
    if (std::string fault = Detail::JsonDepthFault(text, options.MaxDepth); !fault.empty()) {
        return Expected<J>::Fail(std::move(fault));
    }
    // One set of member names per open object; the callback sees the events in order, so the
    // innermost open object is the last one.
    std::vector<std::set<std::string, std::less<>>> open;
    std::string duplicate;
    bool found = false;
    typename J::parser_callback_t watch;
    if (options.RefuseDuplicateKeys) {
        watch = [&](int, typename J::parse_event_t event, J& parsed) {
            if (event == J::parse_event_t::object_start) {
                open.emplace_back();
            } else if (event == J::parse_event_t::object_end && !open.empty()) {
                open.pop_back();
            } else if (event == J::parse_event_t::key && !open.empty()) {
                const auto& key = parsed.template get_ref<const std::string&>();
                if (!open.back().insert(key).second && !found) {
                    duplicate = key;
                    found = true;
                }
            }
            return true;
        };
    }
    try {
        J document = J::parse(text.begin(), text.end(), watch);
        if (found) {
            return Expected<J>::Fail(Detail::JsonDuplicateMessage(duplicate));
        }
        return document;
    } catch (const nlohmann::json::exception& e) {
        return Expected<J>::Fail(Detail::JsonErrorMessage(text, e));
    }
}

/// As `ParseJson`, and the top level must be an object ("the top level must be an object, not
/// array").
template <typename J = nlohmann::json>
Expected<J> ParseJsonObject(std::string_view text, const JsonReadOptions& options = {}) {
    Expected<J> document = ParseJson<J>(text, options);
    if (document && !document.Value().is_object()) {
        return Expected<J>::Fail(Detail::JsonNotObjectMessage(document.Value().type_name()));
    }
    return document;
}

}  // namespace Tesk
