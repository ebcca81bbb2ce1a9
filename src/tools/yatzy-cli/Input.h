#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommandOptions.h"
#include "core/score/ScoreCategory.h"

namespace YatzyCli {

using Json = nlohmann::ordered_json;
using Dice = std::array<int32_t, 5>;

/// The optional --seed S, a non-negative whole number; `fallback` without one.
uint64_t SeedOption(const Options& options, uint64_t fallback = 1);
/// The required count `name` ("--games", "--spins", ...), a whole number 1..100000000.
int64_t RequireCount(const Options& options, std::string_view name);

/// The required --variant option.
Tesk::YatzyType RequireVariant(const Options& options);

std::vector<std::string_view> SplitWords(std::string_view line);

/// One JSON object from a line, refusing malformed text, nesting deeper than
/// `Tesk::kJsonMaxDepth` and a key given twice.
Json ParseJsonLine(std::string_view line);
/// Refuses any key that is not one of `known`.
void RefuseUnknownKeys(const Json& j, std::initializer_list<std::string_view> known);
/// The required "dice": five integers 1..6.
Dice ParseDiceKey(const Json& j);
/// The optional "recorded": categories of the variant with their values 0..1000.
std::vector<std::pair<Tesk::ScoreCategory, int32_t>> ParseRecordedKey(const Json& j,
                                                                      Tesk::YatzyType type);

/// One position of `decide` and `optimal query`: the dice, the rolls left and what is recorded.
struct DecideInput {
    Dice dice{};
    int32_t rollsLeft = 0;
    std::vector<std::pair<Tesk::ScoreCategory, int32_t>> recorded;
};
DecideInput ParseDecideLine(const std::string& line, Tesk::YatzyType type);

/// The longest input line read: real lines are a few hundred bytes, and a stream with no line
/// breaks must not be held in memory whole.
inline constexpr size_t kMaxLineBytes = 1u << 20;

enum class LineRead { Line, End, TooLong };
/// The next line without its line break, reading at most `maxBytes` + 1 bytes of it: `TooLong`
/// leaves the rest of that line unread.
LineRead ReadLine(std::istream& in, std::string& line, size_t maxBytes = kMaxLineBytes);

/// Runs `answer` on every non-blank input line; a bad line stops the stream with its number.
template <typename F>
void ForEachLine(std::istream& in, std::ostream& out, F answer) {
    std::string line;
    for (long number = 1;; ++number) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) {
            break;
        }
        if (read == LineRead::TooLong) {
            throw UsageError("line " + std::to_string(number) + ": too long (more than " +
                             std::to_string(kMaxLineBytes) + " bytes)");
        }
        if (SplitWords(line).empty()) {
            continue;
        }
        try {
            out << answer(line) << '\n';
        } catch (const UsageError& e) {
            throw UsageError("line " + std::to_string(number) + ": " + e.what());
        }
    }
    out.flush();
}

}  // namespace YatzyCli
