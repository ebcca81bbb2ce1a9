#pragma once

// Defensive readers for the configuration files. Each fault throws `ConfigFault` carrying the
// whole message, so the table parsers read straight down their fields; the public parse
// functions catch it and hand back the error of a `ConfigResult`.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Configuration::Detail {

using Json = nlohmann::json;

/// A broken rule, already worded for the designer.
class ConfigFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Throws "{where}: {rule}".
[[noreturn]] void Fail(std::string_view where, std::string_view rule);

/// Parses `text` as the file `file`; the top level must be an object, nested at most
/// `Tesk::kJsonMaxDepth` deep.
Json ParseDocument(std::string_view file, std::string_view text);

/// `Table[index] "Name"`, or without the name when the entry has no usable one.
std::string EntryName(std::string_view table, size_t index, const Json& entry);
/// `file: Table[index] "Name"`, the place a message about an entry starts with.
std::string EntryLabel(std::string_view file, std::string_view table, size_t index,
                       const Json& entry);

/// The value, shortened for a message.
std::string Describe(const Json& value);

/// Fails unless `value` is an object.
void RequireObject(const Json& value, std::string_view where);
/// Fails on a member not in `known`, which is most often a misspelt one.
void RejectUnknownMembers(const Json& object, std::initializer_list<std::string_view> known,
                          std::string_view where);
/// The member `key`; fails when it is absent.
const Json& Member(const Json& object, std::string_view key, std::string_view where);

/// A whole number in [min, max].
int64_t ReadInteger(const Json& object, std::string_view key, std::string_view where, int64_t min,
                    int64_t max);
/// A whole number that fits an int32 and is at least `min`.
int32_t ReadInt32(const Json& object, std::string_view key, std::string_view where,
                  int32_t min = std::numeric_limits<int32_t>::min());
/// Any finite number.
double ReadNumber(const Json& object, std::string_view key, std::string_view where);
bool ReadBool(const Json& object, std::string_view key, std::string_view where);
/// A string that is not empty.
std::string ReadName(const Json& object, std::string_view key, std::string_view where);
/// An array, possibly empty.
const Json& ReadArray(const Json& object, std::string_view key, std::string_view where);

}  // namespace Configuration::Detail
