#include "services/analytics/EventLine.h"

#include <charconv>
#include <cmath>

namespace Tesk::Analytics {
namespace {

/// The length of the UTF-8 sequence at `i`, or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    if (b < 0x80) {
        return 1;
    } else if ((b & 0xE0) == 0xC0 && b >= 0xC2) {
        n = 2;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
    } else if ((b & 0xF8) == 0xF0 && b <= 0xF4) {
        n = 4;
    } else {
        return 0;
    }
    if (i + n > s.size()) {
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return n;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        } else if (const size_t n = Utf8Length(text, i); n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\\ufffd";
            ++i;
        }
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string EventLine(const EventStamp& stamp, std::string_view service, std::string_view kind,
                      std::string_view name, const Params& params) {
    std::string line;
    line.reserve(128 + params.size() * 32);
    line += "{\"id\":\"";
    line += stamp.Run;
    line += '-';
    line += std::to_string(stamp.Sequence);
    line += "\",\"time\":";
    AppendJsonNumber(line, stamp.Time);
    line += ",\"service\":";
    AppendJsonString(line, service);
    line += ",\"kind\":";
    AppendJsonString(line, kind);
    line += ",\"name\":";
    AppendJsonString(line, name);
    line += ",\"params\":{";
    bool first = true;
    for (const Param& p : params) {
        if (!first) {
            line += ',';
        }
        first = false;
        AppendJsonString(line, p.Name);
        line += ':';
        if (const auto* s = std::get_if<std::string>(&p.Value)) {
            AppendJsonString(line, *s);
        } else if (const auto* d = std::get_if<double>(&p.Value)) {
            AppendJsonNumber(line, *d);
        } else {
            line += std::to_string(std::get<int64_t>(p.Value));
        }
    }
    line += "}}";
    return line;
}

}  // namespace Tesk::Analytics
