#include "core/bot/BotConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/Random.h"
#include "core/util/Utf8.h"

namespace {

using Tesk::BotConfig;
using Names = std::span<const std::string_view>;

std::set<std::string_view> Repeated(Names names) {
    std::map<std::string_view, int> counts;
    for (std::string_view name : names) {
        ++counts[name];
    }
    std::set<std::string_view> repeated;
    for (const auto& [name, count] : counts) {
        EXPECT_LE(count, 2) << name;
        if (count > 1) {
            repeated.insert(name);
        }
    }
    return repeated;
}

std::vector<std::string_view> Head(Names names, std::size_t count) {
    return {names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::vector<std::string_view> Tail(Names names, std::size_t count) {
    return {names.end() - static_cast<std::ptrdiff_t>(count), names.end()};
}

TEST(BotConfig, MaleListHasItsLengthEndsAndRepeats) {
    const Names names = BotConfig::MaleNames();
    ASSERT_EQ(names.size(), 301u);
    EXPECT_EQ(Head(names, 10),
              (std::vector<std::string_view>{"Ahmet", "Antonio", "Andy", "Alfred", "Adnan", "Alpay",
                                             "Abram", "Abel", "Aaron", "Adam"}));
    EXPECT_EQ(Tail(names, 5),
              (std::vector<std::string_view>{"Gogh", "Vinci", "Dali", "Kazo", "Shakiro"}));
    EXPECT_EQ(Repeated(names), (std::set<std::string_view>{"Bruce", "Cabbar", "Eric", "Gerard",
                                                           "Gian", "Paul", "Pedro"}));
}

TEST(BotConfig, FemaleListHasItsLengthEndsAndRepeats) {
    const Names names = BotConfig::FemaleNames();
    ASSERT_EQ(names.size(), 287u);
    EXPECT_EQ(Head(names, 10),
              (std::vector<std::string_view>{"Anna", "April", "Aadya", "Arna", "Arya", "Abbie",
                                             "Ada", "Adara", "Addie", "Adele"}));
    EXPECT_EQ(Tail(names, 5),
              (std::vector<std::string_view>{"Zeynep", "Sophia", "Kaylee", "Emily", "Caramel"}));
    EXPECT_EQ(Repeated(names), (std::set<std::string_view>{"Eliza", "Emily", "Rose", "Sara"}));
}

TEST(BotConfig, EveryNameIsNonEmptyUtf8WithoutPadding) {
    for (const Names names : {BotConfig::MaleNames(), BotConfig::FemaleNames()}) {
        for (std::string_view name : names) {
            EXPECT_FALSE(name.empty());
            EXPECT_TRUE(Tesk::IsUtf8(name)) << name;
            EXPECT_EQ(name.find(' '), std::string_view::npos) << name;
        }
    }
}

TEST(BotConfig, NonAsciiNamesAreStoredAsUtf8Bytes) {
    // Spelled as bytes so the check holds whatever character set the compiler reads sources in.
    const struct {
        Names names;
        std::string_view bytes;
    } cases[] = {
        {BotConfig::MaleNames(), "Ayd\xC4\xB1n"},  // Aydın
        {BotConfig::MaleNames(), "Bu\xC4\x9Fra"},  // Buğra
        {BotConfig::MaleNames(), "F\xC4\xB1rat"},  // Fırat
        {BotConfig::FemaleNames(),
         "Tu\xC4\x9F\xC3\xA7"
         "e"},  // Tuğçe
    };
    for (const auto& c : cases) {
        EXPECT_NE(std::find(c.names.begin(), c.names.end(), c.bytes), c.names.end()) << c.bytes;
    }
}

TEST(BotConfig, DrawsAreOneUniformIndexIntoTheRightList) {
    for (const bool male : {true, false}) {
        SCOPED_TRACE(male ? "male" : "female");
        const Names names = male ? BotConfig::MaleNames() : BotConfig::FemaleNames();
        const auto size = static_cast<int32_t>(names.size());
        // A twin generator predicts each index, so the draw must take exactly one
        // Range(0, size) per name; that keeps a seeded game reproducible.
        Tesk::Random random(2024);
        Tesk::Random twin(2024);
        std::vector<int> hits(names.size(), 0);
        for (int draw = 0; draw < 30000; ++draw) {
            const std::string_view name = BotConfig::GetNameByGender(male, random);
            const int32_t index = twin.Range(0, size);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, size);
            ASSERT_EQ(name, names[static_cast<std::size_t>(index)]) << "draw " << draw;
            ++hits[static_cast<std::size_t>(index)];
        }
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_GT(hits[i], 0) << "index " << i << " never drawn";
        }
    }
}

TEST(BotConfig, DrawsNeverLeaveTheListWhateverTheSeed) {
    // Independent of how the index is drawn: an index past the end would read outside the list.
    for (const bool male : {true, false}) {
        const Names names = male ? BotConfig::MaleNames() : BotConfig::FemaleNames();
        const std::set<std::string_view> members(names.begin(), names.end());
        std::set<std::string_view> seen;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            Tesk::Random random(seed);
            for (int draw = 0; draw < 500; ++draw) {
                const std::string_view name = BotConfig::GetNameByGender(male, random);
                ASSERT_TRUE(members.contains(name)) << name;
                seen.insert(name);
            }
        }
        EXPECT_EQ(seen, members) << (male ? "male" : "female");
    }
}

}  // namespace
