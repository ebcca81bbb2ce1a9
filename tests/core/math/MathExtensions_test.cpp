/*
 * Pins the text FormatDecimal gives for doubles and checks GetDigits, which counts the characters
 * before the decimal point. Tables fix rounding, signs, zero and non-finite values. The last test
 * sweeps values around powers of ten plus seeded random ones and takes the expected count from
 * FormatDecimal's own output, so it shows that the two agree, while the tables show that the text
 * itself is right.
 */
#include "core/math/MathExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Morl::MathExtensions {
namespace {

// The decimals field is an upper bound: trailing zeros are dropped, so 1500 with 2 decimals gives
// "1500". The leadingZero flag decides whether a zero integer part is written, so 0.5 gives "0.5"
// or ".5", and zero itself gives "0" or empty text.
struct FormatCase {
    double value;
    int decimals;
    bool leadingZero;
    const char* expected;
};

TEST(MathExtensionsTest, FormatDecimalWritesHashAndZeroPatterns) {
    const FormatCase cases[] = {
        {0.5, 2, false, ".5"},
        {0.5, 2, true, "0.5"},
        {0, 2, false, ""},
        {0, 2, true, "0"},
        {12345.678, 2, false, "12345.68"},
        {1500, 2, false, "1500"},
        {1.005, 2, false, "1.01"},  // rounded to 15 digits first, then half up
        {999.999, 2, false, "1000"},
        {0.994, 2, false, ".99"},
        {0.995, 2, false, "1"},
        {0.006, 2, false, ".01"},
        {0.004, 2, true, "0"},
        {-0.001, 2, false, ""},  // rounds to zero: no lone sign
        {-0.001, 2, true, "0"},
        {-1.5, 2, false, "-1.5"},
        {-0.5, 9, false, "-.5"},
        {123.45, 1, true, "123.5"},
        {1e20, 2, false, "100000000000000000000"},
        {123456789012345678.0, 0, false, "123456789012346000"},
        {std::numeric_limits<double>::infinity(), 2, false, "Infinity"},
        {-std::numeric_limits<double>::infinity(), 2, false, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), 2, false, "NaN"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatDecimal(c.value, c.decimals, c.leadingZero).View(), c.expected)
            << c.value << " with " << c.decimals << " decimals";
    }
}

TEST(MathExtensionsTest, FormatDecimalFitsTheLargestDouble) {
    const DecimalText text = FormatDecimal(-std::numeric_limits<double>::max(), 15, true);
    EXPECT_EQ(text.size, 310u);  // sign and 309 digits
    EXPECT_EQ(text.View().substr(0, 6), "-17976");
}

TEST(MathExtensionsTest, GetDigitsCountsCharactersBeforeThePoint) {
    // A minus sign counts and a zero integer part does not: -7.5 gives 2, -0.5 gives 1 from "-.5",
    // and 0.25 gives 0.
    const std::pair<double, int32_t> cases[] = {
        {123.45, 3},
        {-7.5, 2},
        {0.25, 0},
        {0, 0},
        {-0.5, 1},
        {-1e-12, 0},        // "-.000000000001" rounds to nothing at nine decimals
        {9.9999999996, 2},  // rounds up to 10 at nine decimals
        {9.9999999994, 1},
        {0.9999999996, 1},
        {999999999999999.9, 16},  // 15 significant digits carry into a new one
        {1e20, 21},
        {-12345678.0, 9},
    };
    for (const auto& [value, digits] : cases) {
        EXPECT_EQ(GetDigits(value), digits) << value;
    }
}

TEST(MathExtensionsTest, GetDigitsCountsFloatsOnTheirOwnText) {
    EXPECT_EQ(GetDigits(123.45f), 3);
    EXPECT_EQ(GetDigits(-0.5f), 1);
    EXPECT_EQ(GetDigits(0.0f), 0);
    EXPECT_EQ(GetDigits(1e20f), 21);
}

TEST(MathExtensionsTest, GetDigitsCountsIntegerDigits) {
    // Integers follow another rule than doubles: zero counts as one digit and the sign is left
    // out. The minimum is listed because its magnitude does not fit in int32_t.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 1},
        {5, 1},
        {10, 2},
        {-999, 3},
        {std::numeric_limits<int32_t>::max(), 10},
        {std::numeric_limits<int32_t>::min(), 10},
    };
    for (const auto& [value, digits] : cases) {
        EXPECT_EQ(GetDigits(value), digits) << value;
    }
}

// The count skips formatting for most values; it must agree with the text everywhere.
TEST(MathExtensionsTest, GetDigitsMatchesTheTextNearEveryBoundary) {
    std::vector<double> values;
    for (int k = -12; k <= 308; ++k) {
        const double p = std::pow(10.0, k);
        // 5e-10 is half a unit of the ninth decimal, so the subtractions land near the carry into
        // a new digit. The relative factors probe the limit of 15 significant digits, which takes
        // over once p is too large for 5e-10 to change it.
        for (const double edge :
             {p, p - 5e-10, p - 4e-10, p * (1 - 5e-16), p * (1 - 1e-14), p * (1 + 1e-14)}) {
            double down = edge;
            double up = edge;
            for (int step = 0; step < 4; ++step) {
                values.push_back(down);
                values.push_back(up);
                down = std::nextafter(down, 0.0);
                up = std::nextafter(up, std::numeric_limits<double>::infinity());
            }
        }
    }
    std::mt19937_64 gen(12345);
    // Drawing the exponent rather than the value spreads the samples over the magnitudes; uniform
    // values would nearly all have about 308 digits.
    std::uniform_real_distribution<double> exponent(-12.0, 308.0);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(std::pow(10.0, exponent(gen)));
    }
    for (const double v : values) {
        for (const double signed_value : {v, -v}) {
            const std::string text(FormatDecimal(signed_value, 9, false).View());
            const auto point = text.find('.');
            // Without a point the whole text is the integer part. Empty text gives 0, and so does
            // ".5", where the point is at index 0.
            const auto expected =
                static_cast<int32_t>(point == std::string::npos ? text.size() : point);
            ASSERT_EQ(GetDigits(signed_value), expected) << signed_value << " → " << text;
        }
    }
}

}  // namespace
}  // namespace Morl::MathExtensions
