/*
 * Checks the easing curves, which turn a tween's progress from 0 to 1 into the share of the way
 * covered. The tests check the ends of all curves, known points of many, and the symmetry between
 * In and Out pairs.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace Tesk::Engine {
namespace {

TEST(EngineEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Count serves as the number of curves, so it must stay last and the values must run on from
    // zero without gaps, or a curve would be left out.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(ease));
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-5f);
    }
}

TEST(EngineEase, KnownPointsOfTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
    // InExpo is 2^(5 - 10) = 0.03125. The Back and Elastic rows lie below 0 or above 1, so code
    // using a curve can't count on staying between its start and end.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InSine, 0.5f, 0.29289f},
        {Ease::OutSine, 0.5f, 0.70711f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutCirc, 0.5f, 0.86603f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EaseName(c.ease) << " at " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(EngineEase, InAndOutCurvesMirrorEachOther) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InQuad, Ease::OutQuad},
                                           {Ease::InBack, Ease::OutBack},
                                           {Ease::InBounce, Ease::OutBounce},
                                           {Ease::InElastic, Ease::OutElastic},
                                           {Ease::InCirc, Ease::OutCirc}};
    for (const auto& [in, out] : pairs) {
        SCOPED_TRACE(EaseName(in));
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            // An Out curve is its In curve turned by half a turn. For InQuad near t = 0.25 that is
            // 0.0625 on the left and 1 - 0.9375 on the right.
            EXPECT_NEAR(Evaluate(in, t), 1.0f - Evaluate(out, 1.0f - t), 1e-4f);
        }
    }
}

}  // namespace
}  // namespace Tesk::Engine
