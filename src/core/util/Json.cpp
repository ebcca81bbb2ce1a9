#include "core/util/Json.h"

#include <algorithm>

#include "core/util/Utf8.h"

namespace Tesk::Detail {
namespace {

// "at byte 8", with the line and column when the text has more than one line (a file); the
// tool's input lines already say which line.
std::string Place(std::string_view text, size_t byte) {
    byte = std::max<size_t>(byte, 1);
    std::string place = "at byte " + std::to_string(byte);
    if (text.find('\n') == std::string_view::npos) {
        return place;
    }
    const std::string_view before = text.substr(0, std::min(byte, text.size() + 1) - 1);
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    const size_t column = lineStart == std::string_view::npos ? byte : byte - lineStart - 1;
    return place + " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
}

// The library quotes what it last read, raw; a message goes into logs and JSON output, which
// need UTF-8.
std::string Printable(std::string text) {
    if (!IsUtf8(text)) {
        for (char& c : text) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                c = '?';
            }
        }
    }
    return text;
}

}  // namespace

std::string JsonDepthFault(std::string_view text, size_t maxDepth) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return "nested deeper than " + std::to_string(maxDepth) + " levels " +
                       Place(text, i + 1);
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return {};
}

std::string JsonErrorMessage(std::string_view text, const nlohmann::json::exception& error) {
    // "[json.exception.parse_error.101] parse error at line 1, column 8: syntax error while
    // parsing object key - unexpected '}'; expected string literal": the library's position
    // is replaced by ours, which also gives the byte.
    std::string what = error.what();
    if (const size_t id = what.find("] ");
        what.starts_with("[json.exception.") && id != std::string::npos) {
        what.erase(0, id + 2);
    }
    const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&error);
    if (parse != nullptr && what.starts_with("parse error")) {
        if (const size_t colon = what.find(": "); colon != std::string::npos) {
            what.erase(0, colon + 2);
        }
        const std::string place = Place(text, parse->byte);
        constexpr std::string_view kSyntax = "syntax error ";
        if (what.starts_with(kSyntax)) {
            what.insert(kSyntax.size(), place + " ");
        } else {
            what = place + ": " + what;
        }
    }
    return "not valid JSON: " + Printable(std::move(what));
}

std::string JsonDuplicateMessage(const std::string& key) {
    return "\"" + key + "\" is given twice";
}

std::string JsonNotObjectMessage(const char* typeName) {
    return std::string("the top level must be an object, not ") + typeName;
}

}  // namespace Tesk::Detail
