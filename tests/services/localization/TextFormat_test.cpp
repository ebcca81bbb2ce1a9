/*
 * Runs a table of patterns through FormatText with the arguments "5" and "gold", covering
 * reordered and repeated placeholders, doubled braces and text that must come back untouched.
 */
#include "services/localization/TextFormat.h"

#include <gtest/gtest.h>

namespace Tesk::Localization {
namespace {

TEST(LocalizationTextFormat, FillsPlaceholdersAndKeepsWhatItCannotFill) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // Only indices 0 and 1 have arguments, so {2} stays as written, as does an index too large for
    // 64 bits.
    const Case cases[] = {
        {"Level {0}", "Level 5"},
        {"{0}/63", "5/63"},
        {"{1} of {0}, {1}", "gold of 5, gold"},
        {"<color=yellow>{0}</color><sprite=0>", "<color=yellow>5</color><sprite=0>"},
        {"{{0}} is {0}", "{0} is 5"},
        {"{2} stays", "{2} stays"},
        {"{99999999999999999999}", "{99999999999999999999}"},
        {"{x} { } {0", "{x} { } {0"},
        {"}", "}"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatText(c.pattern, {"5", "gold"}), c.expected) << c.pattern;
    }
}

}  // namespace
}  // namespace Tesk::Localization
