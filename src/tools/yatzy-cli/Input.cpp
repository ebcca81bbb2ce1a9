#include "Input.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/util/Json.h"

namespace YatzyCli {

uint64_t SeedOption(const Options& options, uint64_t fallback) {
    const auto text = options.Get("--seed");
    if (!text) {
        return fallback;
    }
    const auto seed = ParseNumber<uint64_t>(*text);
    if (!seed) {
        throw UsageError("--seed must be a non-negative whole number");
    }
    return *seed;
}

int64_t RequireCount(const Options& options, std::string_view name) {
    const auto text = options.Get(name);
    if (!text) {
        throw UsageError("missing " + std::string(name) + " N");
    }
    const auto count = ParseNumber<int64_t>(*text);
    if (!count || *count < 1 || *count > 100'000'000) {
        throw UsageError(std::string(name) + " must be a whole number 1..100000000");
    }
    return *count;
}

Tesk::YatzyType RequireVariant(const Options& options) {
    const auto text = options.Get("--variant");
    if (!text) {
        throw UsageError("missing --variant yatzy|yahtzee");
    }
    const auto type = Tesk::ParseVariant(*text);
    if (!type) {
        throw UsageError("unknown variant '" + std::string(*text) + "' (yatzy or yahtzee)");
    }
    return *type;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) {
            ++j;
        }
        if (j > i) {
            words.push_back(line.substr(i, j - i));
        }
        i = j;
    }
    return words;
}

// A reader keeping either copy of a key given twice would answer a position other than the
// one written.
Json ParseJsonLine(std::string_view line) {
    Tesk::Expected<Json> j = Tesk::ParseJsonObject<Json>(line, {.RefuseDuplicateKeys = true});
    if (!j) {
        throw UsageError(j.Error());
    }
    return std::move(j).Value();
}

LineRead ReadLine(std::istream& in, std::string& line, size_t maxBytes) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) {
        in.setstate(std::ios::badbit);
        return LineRead::End;
    }
    for (;;) {
        const std::streambuf::int_type c = buffer->sbumpc();
        if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') {
            return LineRead::Line;
        }
        if (line.size() == maxBytes) {
            return LineRead::TooLong;
        }
        line.push_back(std::streambuf::traits_type::to_char_type(c));
    }
}

// A misspelt key would otherwise be ignored and silently change the answer.
void RefuseUnknownKeys(const Json& j, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : j.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            std::string list;
            for (std::string_view k : known) {
                list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
            }
            throw UsageError("unknown key \"" + key + "\" (the keys are " + list + ")");
        }
    }
}

Dice ParseDiceKey(const Json& j) {
    const auto dice = j.find("dice");
    if (dice == j.end() || !dice->is_array() || dice->size() != 5) {
        throw UsageError("\"dice\" must be an array of five dice");
    }
    Dice values{};
    for (size_t i = 0; i < 5; ++i) {
        const Json& d = (*dice)[i];
        if (!d.is_number_integer() || d.get<int64_t>() < 1 || d.get<int64_t>() > 6) {
            throw UsageError("a die must be an integer 1..6");
        }
        values[i] = d.get<int32_t>();
    }
    return values;
}

std::vector<std::pair<Tesk::ScoreCategory, int32_t>> ParseRecordedKey(const Json& j,
                                                                      Tesk::YatzyType type) {
    std::vector<std::pair<Tesk::ScoreCategory, int32_t>> recorded;
    const auto field = j.find("recorded");
    if (field == j.end()) {
        return recorded;
    }
    if (!field->is_object()) {
        throw UsageError("\"recorded\" must be an object of category to value");
    }
    for (const auto& [name, value] : field->items()) {
        const auto c = Tesk::ParseCategory(name);
        if (!c || !Tesk::BelongsTo(*c, type)) {
            throw UsageError("'" + name + "' is not a category of " +
                             std::string(Tesk::VariantName(type)));
        }
        if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 1000) {
            throw UsageError("the value of '" + name + "' must be an integer 0..1000");
        }
        recorded.emplace_back(*c, value.get<int32_t>());
    }
    return recorded;
}

DecideInput ParseDecideLine(const std::string& line, Tesk::YatzyType type) {
    const Json j = ParseJsonLine(line);
    RefuseUnknownKeys(j, {"dice", "rollsLeft", "recorded"});
    DecideInput input;
    input.dice = ParseDiceKey(j);
    const auto rolls = j.find("rollsLeft");
    if (rolls != j.end()) {
        if (!rolls->is_number_integer() || rolls->get<int64_t>() < 0 || rolls->get<int64_t>() > 2) {
            throw UsageError("\"rollsLeft\" must be 0, 1 or 2");
        }
        input.rollsLeft = rolls->get<int32_t>();
    }
    input.recorded = ParseRecordedKey(j, type);
    if (input.recorded.size() >= Tesk::CategoriesOf(type).size()) {
        throw UsageError("every category is recorded: there is nothing left to decide");
    }
    return input;
}

}  // namespace YatzyCli
