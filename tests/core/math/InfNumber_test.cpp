#include "core/math/InfNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/log/Log.h"
#include "core/math/Random.h"

namespace Tesk {
namespace {

struct FieldCase {
    const char* name;
    InfNumber value;
    double exponent;
    double precision;
};

void ExpectFields(const FieldCase& c) {
    EXPECT_DOUBLE_EQ(c.value.RawExponent(), c.exponent) << c.name;
    EXPECT_DOUBLE_EQ(c.value.RawPrecision(), c.precision) << c.name;
}

template <typename F>
std::string ErrorText(F&& f) {
    try {
        f();
    } catch (const InfNumberError& e) {
        return e.what();
    }
    return "no error";
}

TEST(InfNumberTest, ConstructionNormalises) {
    const FieldCase cases[] = {
        {"12345", InfNumber(12345.0), 4, 1.2345},
        {"0.5", InfNumber(0.5), 0, 0.5},
        {"0", InfNumber(0.0), 0, 0},
        {"7.25", InfNumber(7.25), 0, 7.25},
        {"10", InfNumber(10.0), 1, 1},
        {"-1500", InfNumber(-1500.0), 3, -1.5},
        {"1e20", InfNumber(1e20), 20, 1},
        {"mantissa over 10", InfNumber(3, 25), 4, 2.5},
        {"zero mantissa resets the exponent", InfNumber(5, 0), 0, 0},
        {"negative exponent folds into the mantissa", InfNumber(-2, 500), 0, 5},
        {"small mantissa borrows below zero", InfNumber(1, 0.05), -1, 5},
        {"negative small mantissa", InfNumber(1, -0.05), -1, -5},
        {"borrowing is unbounded", InfNumber(1, 1e-7), -6, 1},
    };
    for (const FieldCase& c : cases) {
        ExpectFields(c);
    }
}

TEST(InfNumberTest, SmallNumberTestFoldsOrDropsNegativeExponents) {
    InfNumber half(1, 0.05);
    half.SmallNumberTest();
    ExpectFields({"(-1, 5)", half, 0, 0.5});

    InfNumber dust(1, 1e-7);
    dust.SmallNumberTest();
    ExpectFields({"(-6, 1)", dust, 0, 0});

    // Arithmetic runs it: a result left at exponent -2 comes back, one at -7 vanishes.
    const InfNumber cent = InfNumber(1000.0) - InfNumber(999.99);
    EXPECT_DOUBLE_EQ(cent.RawExponent(), 0);
    EXPECT_NEAR(cent.RawPrecision(), 0.01, 1e-9);
    ExpectFields({"1000 - 999.9999999", InfNumber(1000.0) - InfNumber(999.9999999), 0, 0});
}

TEST(InfNumberTest, ArithmeticHonoursTheSignificanceLimit) {
    const FieldCase cases[] = {
        {"1e12 + 1 drops the 1", InfNumber(1e12) + InfNumber(1.0), 12, 1},
        {"1e10 + 1 is exact", InfNumber(1e10) + InfNumber(1.0), 10, 1.0000000001},
        {"5e11 + 100.0 is unchanged", InfNumber(5e11) + 100.0, 11, 5},
        {"5e9 + 100.0 adds", InfNumber(5e9) + 100.0, 9, 5.0000001},
        {"1 - 1e15", InfNumber(1.0) - InfNumber(1e15), 15, -1},
        {"1e12 - 1", InfNumber(1e12) - InfNumber(1.0), 12, 1},
        {"5 - 8", InfNumber(5.0) - InfNumber(8.0), 0, -3},
        {"5e11 - 100 is unchanged", InfNumber(5e11) - 100, 11, 5},
        {"5e9 - 100 subtracts", InfNumber(5e9) - 100, 9, 4.9999999},
        {"1500 + 2500", InfNumber(1500.0) + InfNumber(2500.0), 3, 4},
        {"1500 + 2500 (int)", InfNumber(1500.0) + 2500, 3, 4},
        {"2000 * 3000", InfNumber(2000.0) * InfNumber(3000.0), 6, 6},
        {"6e6 / 3000", InfNumber(6e6) / InfNumber(3000.0), 3, 2},
        {"1500 * 2.5", InfNumber(1500.0) * 2.5, 3, 3.75},
        {"1500 / 4", InfNumber(1500.0) / 4, 2, 3.75},
        {"-1500", -InfNumber(1500.0), 3, -1.5},
        {"1e200 * 1e200", InfNumber(200, 1) * InfNumber(200, 1), 400, 1},
    };
    for (const FieldCase& c : cases) {
        ExpectFields(c);
    }
    // The exact results hold at full precision, not just to DOUBLE_EQ.
    EXPECT_EQ((InfNumber(1e10) + InfNumber(1.0)).CompareTo(int64_t{10'000'000'001}), 0);
    EXPECT_EQ((InfNumber(5e9) + 100.0f).CompareTo(int64_t{5'000'000'100}), 0);
}

TEST(InfNumberTest, CompoundAssignmentUsesTheBinaryRules) {
    InfNumber gold(1500.0);
    gold += InfNumber(500.0);
    gold -= 1000;
    gold *= 3;
    gold /= 2.0;
    ExpectFields({"((1500 + 500) - 1000) * 3 / 2", gold, 3, 1.5});
}

TEST(InfNumberTest, DivisionByZeroIsLoggedAndClamped) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) {
            errors.emplace_back(message);
        }
    });
    const InfNumber result = InfNumber(1.0) / InfNumber(0.0);
    Log::SetSink({});

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "PrecisionValueError-1- for InfNumberC:\nInfinity");
    EXPECT_DOUBLE_EQ(result.RawExponent(), 308);
    EXPECT_NEAR(result.RawPrecision(), 1.7976931348623157, 1e-12);
}

TEST(InfNumberTest, InfNumbersCompareInSinglePrecision) {
    const InfNumber a(100'000'001.0);
    const InfNumber b(100'000'000.0);
    EXPECT_EQ(InfNumber::Comparison(a, b), 0);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a > b);
    // Against a plain number the same amount is compared at double precision.
    EXPECT_EQ(a.CompareTo(100'000'000), 1);
    EXPECT_TRUE(a > 100'000'000);
    EXPECT_TRUE(a > int64_t{100'000'000});
    EXPECT_TRUE(100'000'000 < a);
    EXPECT_TRUE(a != 100'000'000);
    EXPECT_TRUE(InfNumber(2.5) == 2.5f);
}

TEST(InfNumberTest, ComparisonOrdersSignsAndScales) {
    struct Case {
        double a;
        double b;
        int expected;
    };
    const Case cases[] = {
        {5, 3, 1},   {3, 5, -1},        {1500, 999, 1},   {999, 1500, -1},    {0, -1, 1},
        {-1, 0, -1}, {-1500, -999, -1}, {-999, -1500, 1}, {-3, -5, 1},        {-5, -3, -1},
        {7, 7, 0},   {0, 0, 0},         {1e15, 2e14, 1},  {-1e15, -2e14, -1},
    };
    for (const Case& c : cases) {
        const InfNumber a(c.a);
        const InfNumber b(c.b);
        EXPECT_EQ(InfNumber::Comparison(a, b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(a.CompareTo(static_cast<int64_t>(c.b)), c.expected) << c.a << " vs plain " << c.b;
        EXPECT_EQ(a < b, c.expected < 0);
        EXPECT_EQ(a >= b, c.expected >= 0);
    }
}

TEST(InfNumberTest, AbsentOtherComparesBelow) {
    const InfNumber a(5.0);
    EXPECT_EQ(a.CompareTo(std::nullopt), 1);
    EXPECT_EQ(a.CompareTo(static_cast<const InfNumber*>(nullptr)), 1);
    EXPECT_EQ(a.CompareTo(std::optional<InfNumber>(InfNumber(5.0))), 0);
}

TEST(InfNumberTest, IntOnTheLeftOfLessEqualUsesThePlainValue) {
    // (-1, 5) is 0.5, yet its exponent is below zero's, so CompareTo ranks it under 0.
    const InfNumber half(1, 0.05);
    EXPECT_EQ(half.CompareTo(0), -1);
    EXPECT_TRUE(0 > half);
    EXPECT_TRUE(0 <= half);
    EXPECT_FALSE(0 >= half);
}

TEST(InfNumberTest, MaxAndMinReturnTheSecondWhenEqual) {
    const InfNumber a(100'000'001.0);
    const InfNumber b(100'000'000.0);
    EXPECT_DOUBLE_EQ(InfNumber::Max(a, b).RawPrecision(), b.RawPrecision());
    EXPECT_DOUBLE_EQ(InfNumber::Min(a, b).RawPrecision(), b.RawPrecision());
    EXPECT_DOUBLE_EQ(InfNumber::Max(InfNumber(5.0), InfNumber(3.0)).RawPrecision(), 5);
    EXPECT_DOUBLE_EQ(InfNumber::Min(InfNumber(5.0), InfNumber(3.0)).RawPrecision(), 3);
}

TEST(InfNumberTest, SumAndRatio) {
    const std::vector<InfNumber> values{InfNumber(1500.0), InfNumber(2500.0), InfNumber(6000.0)};
    ExpectFields({"sum", InfNumber::Sum(values), 4, 1});
    ExpectFields({"empty sum", InfNumber::Sum({}), 0, 0});
    EXPECT_FLOAT_EQ(InfNumber::GetRatio(InfNumber(5000.0), InfNumber(100.0)), 50.0f);
    EXPECT_FLOAT_EQ(InfNumber::GetRatio(InfNumber(30, 1), InfNumber(28, 4)), 25.0f);
}

TEST(InfNumberTest, ConversionsAndTheirLimits) {
    EXPECT_EQ(InfNumber::ToInt(InfNumber(2'147'483'647.0)), 2'147'483'647);
    EXPECT_EQ(InfNumber::ToInt(InfNumber(-7.9)), -7);
    EXPECT_EQ(InfNumber::ToInt(InfNumber(1500.0)), 1500);
    EXPECT_EQ(ErrorText([] { InfNumber::ToInt(InfNumber(3e9)); }),
              "ToInt value is bigger than max int");

    EXPECT_FLOAT_EQ(InfNumber::ToFloat(InfNumber(1e38)), 1e38f);
    EXPECT_FLOAT_EQ(InfNumber::ToFloat(InfNumber(-1.5)), -1.5f);
    EXPECT_EQ(ErrorText([] { InfNumber::ToFloat(InfNumber(39, 1)); }),
              "ToFloat value is bigger than max float");
}

TEST(InfNumberTest, LetterTextUsesSuffixes) {
    const std::pair<InfNumber, const char*> cases[] = {
        {InfNumber(0.0), "0"},
        {InfNumber(999.0), "999"},
        {InfNumber(1000.0), "1K"},
        {InfNumber(1500.0), "1.5K"},
        {InfNumber(12340.0), "12.34K"},
        {InfNumber(123456.0), "123.46K"},
        {InfNumber(2e6), "2M"},
        {InfNumber(1e9), "1B"},
        {InfNumber(1e12), "1T"},
        {InfNumber(1e15), "1a"},
        {InfNumber(5e17), "500a"},
        {InfNumber(90, 1), "1z"},
        {InfNumber(1e93), "1aa"},
        {InfNumber(96, 1), "1ab"},
        {InfNumber(168, 1), "1az"},
        {InfNumber(171, 1), "1ba"},
        {InfNumber(2118, 1), "1zz"},
        {InfNumber(2121, 1), "1aaa"},
        {InfNumber(999.999), "1000"},
        {InfNumber(999'999.0), "1000K"},
        {InfNumber(999'990.0), "999.99K"},
        {InfNumber(-1500.0), "-1.5K"},
        {InfNumber(5.0) - InfNumber(8.0), "-3"},
        {InfNumber(0.5), ".5"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value.ToString(NumberRepresentation::LETTER), text);
    }
}

TEST(InfNumberTest, ScientificAndEngineeringText) {
    using R = NumberRepresentation;
    struct Case {
        double value;
        const char* scientific;
        const char* engineering;
    };
    const Case cases[] = {
        {1.2345e7, "1.23E7", "123.5E5"},
        {12.345, "12.35", "12.3"},
        {0.5, "0.5", "0.5"},
        {0, "0", "0"},
        {1000, "1E3", "100E1"},
        {-1500, "-1.5E3", "-150E1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InfNumber(c.value).ToString(R::SCIENTIFIC), c.scientific) << c.value;
        EXPECT_EQ(InfNumber(c.value).ToString(R::ENGINEERING), c.engineering) << c.value;
    }
    // Exponents past a double's shortest plain form are still written as whole numbers.
    const struct {
        InfNumber value;
        const char* scientific;
        const char* engineering;
    } large[] = {
        {InfNumber(1e6, 3.3), "3.3E1000000", "330E999998"},
        {InfNumber(100000, 2), "2E100000", "200E99998"},
        {InfNumber(1e15, 1.5), "1.5E1000000000000000", "150E999999999999998"},
        {InfNumber::Pow(InfNumber(1000.0), 1.5f), "1E4.5", "100E2.5"},
    };
    for (const auto& c : large) {
        EXPECT_EQ(c.value.ToString(R::SCIENTIFIC), c.scientific);
        EXPECT_EQ(c.value.ToString(R::ENGINEERING), c.engineering);
    }
    EXPECT_EQ(InfNumber(1.0).ToString(static_cast<R>(7)), "Error");
}

TEST(InfNumberTest, ToStringFollowsTheProcessWideSetting) {
    const InfNumber value(1.2345e7);
    EXPECT_EQ(value.ToString(), "12.35M");
    InfNumber::numberRepresentation = NumberRepresentation::SCIENTIFIC;
    EXPECT_EQ(value.ToString(), "1.23E7");
    InfNumber::numberRepresentation = NumberRepresentation::LETTER;
}

TEST(InfNumberTest, ZeroAndSignQueries) {
    struct Case {
        InfNumber value;
        bool equalZero;
        bool positive;
    };
    const Case cases[] = {
        {InfNumber(0.0), true, true},     {InfNumber(0.05), true, true},
        {InfNumber(0.2), false, true},    {InfNumber(-0.05), true, false},
        {InfNumber(1000.0), false, true}, {InfNumber(-3.0), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.EqualZero(), c.equalZero) << c.value.ToString();
        EXPECT_EQ(c.value.IsPositive(), c.positive) << c.value.ToString();
        EXPECT_EQ(c.value.IsNegative(), !c.positive) << c.value.ToString();
    }
}

TEST(InfNumberTest, PowScalesTheExponent) {
    const FieldCase cases[] = {
        {"100^2", InfNumber::Pow(InfNumber(100.0), 2), 4, 1},
        {"1e6^0.5", InfNumber::Pow(InfNumber(1e6), 0.5f), 3, 1},
        {"1000^0.5 keeps a fractional exponent", InfNumber::Pow(InfNumber(1000.0), 0.5f), 1.5, 1},
        {"2^10 from floats", InfNumber::Pow(2.0f, 10.0f), 3, 1.024},
        {"1e200^3", InfNumber::Pow(InfNumber(200, 1), 3), 600, 1},
    };
    for (const FieldCase& c : cases) {
        ExpectFields(c);
    }
    // The integer power works on the single-precision mantissa.
    EXPECT_EQ(InfNumber::Pow(InfNumber(1.1), 2).RawPrecision(), static_cast<double>(1.21f));
}

TEST(InfNumberTest, LogCombinesMantissaAndExponent) {
    EXPECT_NEAR(InfNumber::ToFloat(InfNumber::Log(InfNumber(1000.0), 10)), 3.0f, 1e-6f);
    EXPECT_NEAR(InfNumber::ToFloat(InfNumber::Log(InfNumber(1024.0), 2)), 10.0f, 1e-5f);
    EXPECT_NEAR(InfNumber::ToFloat(InfNumber::Log(InfNumber(400, 4), 10)), 400.60206f, 1e-3f);
    EXPECT_EQ(ErrorText([] { InfNumber::Log(InfNumber::Zero(), 10); }), "Zero infnumber Log error");
    EXPECT_EQ(ErrorText([] { InfNumber::Log(InfNumber(5.0), 1); }), "Zero or One Log error");
    EXPECT_EQ(ErrorText([] { InfNumber::Log(InfNumber(5.0), 0); }), "Zero or One Log error");
}

TEST(InfNumberTest, SetPrecIntRoundsHalfToEven) {
    const FieldCase cases[] = {
        {"1234.56", InfNumber(3, 1.23456), 3, 1.235},
        {"112.5", InfNumber(2, 1.125), 2, 1.12},
        {"137.5", InfNumber(2, 1.375), 2, 1.38},
        {"2.5", InfNumber(2.5), 0, 2},
        {"3.5", InfNumber(3.5), 0, 4},
    };
    for (FieldCase c : cases) {
        InfNumber& rounded = InfNumber::SetPrecInt(c.value);
        EXPECT_EQ(&rounded, &c.value);
        ExpectFields(c);
    }
}

// Normalisation can leave a small value at a negative exponent: 0.0021386 x 10^1 becomes
// 2.1386 x 10^-2. Rounding it to a whole number must give a whole number, not 0.02.
TEST(InfNumberTest, WholeNumbersFromNegativeExponents) {
    const struct {
        InfNumber value;
        double exponent;
        double whole;
    } cases[] = {
        {InfNumber(1, 0.0021386), -2, 0},
        {InfNumber(1, 0.05), -1, 0},   // 0.5, half to even
        {InfNumber(1, 0.07), -1, 1},   // 0.7
        {InfNumber(1, 0.095), -1, 1},  // 0.95
    };
    for (const auto& c : cases) {
        ASSERT_DOUBLE_EQ(c.value.RawExponent(), c.exponent);
        InfNumber rounded = c.value;
        InfNumber::SetPrecInt(rounded);
        const double plain = rounded.RawPrecision() * std::pow(10.0, rounded.RawExponent());
        EXPECT_NEAR(plain, c.whole, 1e-12) << c.value.RawPrecision();
        Random rng(3);
        const InfNumber drawn = InfNumber::RandomInt(c.value, c.value, rng);
        const double drawnPlain = drawn.RawPrecision() * std::pow(10.0, drawn.RawExponent());
        EXPECT_NEAR(drawnPlain, std::round(drawnPlain), 1e-9) << c.value.RawPrecision();
    }
}

TEST(InfNumberTest, RandomIsReproducibleAndWithinBounds) {
    const InfNumber low(100.0);
    const InfNumber high(5000.0);
    Random first(42);
    Random second(42);
    for (int i = 0; i < 1000; ++i) {
        const InfNumber a = InfNumber::Random(low, high, first);
        const InfNumber b = InfNumber::Random(low, high, second);
        ASSERT_EQ(a.RawExponent(), b.RawExponent());
        ASSERT_EQ(a.RawPrecision(), b.RawPrecision());
        ASSERT_GE(a.RawExponent(), 2);
        ASSERT_LE(a.RawExponent(), 3);
        ASSERT_GE(a.RawPrecision(), 1);
        ASSERT_LE(a.RawPrecision(), 5);
    }
}

TEST(InfNumberTest, RandomIntDrawsWholeAmounts) {
    const InfNumber low(2, 1.0);
    const InfNumber high(2, 9.99);
    Random rng(7);
    for (int i = 0; i < 1000; ++i) {
        const InfNumber n = InfNumber::RandomInt(low, high, rng);
        ASSERT_EQ(n.RawExponent(), 2);
        const double plain = n.RawPrecision() * 100;
        ASSERT_NEAR(plain, std::round(plain), 1e-9);
        ASSERT_GE(plain, 100 - 1e-9);
        ASSERT_LE(plain, 999 + 1e-9);
    }
}

}  // namespace
}  // namespace Tesk
