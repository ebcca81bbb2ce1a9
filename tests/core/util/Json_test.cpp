#include "core/util/Json.h"

#include <gtest/gtest.h>

#include <string>

#include "core/util/Utf8.h"

namespace Tesk {
namespace {

std::string Nested(size_t depth, std::string_view open = "[", std::string_view close = "]") {
    std::string text;
    for (size_t i = 0; i < depth; ++i) {
        text += open;
    }
    for (size_t i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

// The library writes, copies and compares recursively: a document tens of thousands of levels
// deep overflowed the stack wherever it was dumped (prefs.json's foreign entries, messages).
TEST(JsonTest, DepthIsBoundedAtTheLimitAndCountedOutsideStringsOnly) {
    EXPECT_TRUE(ParseJson(Nested(kJsonMaxDepth)));
    EXPECT_EQ(ParseJson(Nested(kJsonMaxDepth + 1)).Error(),
              "nested deeper than 64 levels at byte 65");
    EXPECT_EQ(ParseJson("{\"a\":" + Nested(100000, "{\"b\":", "}") + "}").Error(),
              "nested deeper than 64 levels at byte 321");
    // Unbalanced and unterminated: still refused before the parser builds anything.
    EXPECT_EQ(ParseJson(std::string(200000, '[')).Error(),
              "nested deeper than 64 levels at byte 65");
    EXPECT_EQ(ParseJson("{\n\"a\":\n" + Nested(70)).Error(),
              "nested deeper than 64 levels at byte 71 (line 3, column 64)");

    // Brackets in strings, behind an escaped quote too, are text.
    const auto inString = ParseJson("[\"\\\"" + std::string(1000, '[') + "\\\\\", {}]");
    ASSERT_TRUE(inString) << inString.Error();
    EXPECT_EQ(inString.Value()[0].get<std::string>().size(), 1002u);

    EXPECT_TRUE(ParseJson(Nested(3), {.MaxDepth = 3}));
    EXPECT_FALSE(ParseJson(Nested(4), {.MaxDepth = 3}));
    EXPECT_TRUE(ParseJson("7", {.MaxDepth = 0}));
}

TEST(JsonTest, FaultsSayWhatIsWrongAndWhere) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {R"({"a": 1,})",
         "not valid JSON: syntax error at byte 9 while parsing object key - unexpected '}'; "
         "expected string literal"},
        {"",
         "not valid JSON: syntax error at byte 1 while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"{\n  \"a\": 1\n}\n}",
         "not valid JSON: syntax error at byte 14 (line 4, column 1) while parsing value - "
         "unexpected '}'; expected end of input"},
        {"[1e999]", "not valid JSON: number overflow parsing '1e999'"},
        // What the library last read is quoted; bytes that are not UTF-8 are not passed on.
        {"[\"\xC3\x28\"]",
         "not valid JSON: syntax error at byte 4 while parsing value - invalid string: "
         "ill-formed UTF-8 byte; last read: '\"?('"},
        {"[1]", "the top level must be an object, not array"},
        {"\"text\"", "the top level must be an object, not string"},
        {"null", "the top level must be an object, not null"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseJsonObject(c.text);
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.Error(), c.error) << c.text;
        EXPECT_TRUE(IsUtf8(parsed.Error()));
    }
    EXPECT_TRUE(ParseJson("[1]"));
}

TEST(JsonTest, KeysGivenTwiceAreRefusedInTheSameObjectOnly) {
    const JsonReadOptions strict{.RefuseDuplicateKeys = true};
    EXPECT_EQ(ParseJson(R"({"a": 1, "b": {"c": 2, "c": 3}})", strict).Error(),
              "\"c\" is given twice");
    EXPECT_EQ(ParseJson(R"({"": 1, "": 2})", strict).Error(), "\"\" is given twice");
    EXPECT_TRUE(ParseJson(R"({"a": {"a": 1}, "b": [{"a": 1}, {"a": 2}]})", strict));
    // A syntax error is the first fault to report.
    EXPECT_EQ(ParseJson(R"({"a": 1, "a": 2,})", strict).Error().rfind("not valid JSON", 0), 0u);
    // Without the option the library keeps one of the two, as it always has.
    EXPECT_TRUE(ParseJson(R"({"a": 1, "a": 2})"));

    // Member order is the reader's choice.
    const auto ordered = ParseJsonObject<nlohmann::ordered_json>(R"({"z": 1, "a": 2})", strict);
    ASSERT_TRUE(ordered);
    EXPECT_EQ(ordered.Value().begin().key(), "z");
}

}  // namespace
}  // namespace Tesk
