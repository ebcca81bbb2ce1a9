#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tesk::Analytics {

/// One parameter of an event as the services take it.
using ParamValue = std::variant<std::string, double, int64_t>;

struct Param {
    std::string Name;
    ParamValue Value;
};

using Params = std::vector<Param>;

/// Appends `text` to `out` as a JSON string (quoted, escaped; bytes that are not UTF-8 are
/// replaced so a line always parses).
void AppendJsonString(std::string& out, std::string_view text);

/// Appends a double as the shortest text that reads back as the same value (null when not
/// finite: JSON has no infinities).
void AppendJsonNumber(std::string& out, double value);

/// The identity of one event on the wire: unique across runs, so a receiver can drop a batch it
/// has already taken.
struct EventStamp {
    std::string_view Run;
    uint64_t Sequence = 0;
    double Time = 0.0;
};

/// One event as one JSON line (without its newline):
/// {"id":"<run>-<seq>","time":<s>,"service":"<service>","kind":"<kind>","name":"<name>",
///  "params":{...}} with the parameters in their order.
std::string EventLine(const EventStamp& stamp, std::string_view service, std::string_view kind,
                      std::string_view name, const Params& params);

}  // namespace Tesk::Analytics
