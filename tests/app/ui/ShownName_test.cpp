#include "app/ui/ShownName.h"

#include <gtest/gtest.h>

#include <string>

namespace Tesk::App {
namespace {

std::string Times(const std::string& piece, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

TEST(AppShownName, KeepsTheFirstTwentyFourCharactersWholeAndNoMore) {
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"short", "Ayşe", "Ayşe"},
        {"empty", "", ""},
        {"at the limit", Times("ğ", 24), Times("ğ", 24)},
        {"two-byte letters", Times("ğ", 100000), Times("ğ", 24)},
        {"four-byte letters", "a" + Times("\U0001F3B2", 100000), "a" + Times("\U0001F3B2", 23)},
        // Not UTF-8 but not endless either: a run of continuation bytes goes four to a letter.
        {"stray continuation bytes", std::string(100000, '\x80'), std::string(96, '\x80')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownName(c.name), c.shown) << c.what;
    }
}

}  // namespace
}  // namespace Tesk::App
