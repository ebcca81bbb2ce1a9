/*
 * Checks the angle helpers, then how a child's world position and rotation follow its parent,
 * against values in degrees and units worked out by hand.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace Tesk::Engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(EngineMath, EulerAnglesReadBackAsWritten) {
    const Vec3 cases[] = {{0, 0, 0},    {0, 0, 90},     {90, 0, 0},    {0, 270, 0},
                          {30, 45, 60}, {10, 200, 350}, {300, 0, 180}, {89, 10, 20}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Vec3 back = QuaternionToEuler(EulerToQuaternion(e));
        EXPECT_TRUE(SameRotation(EulerToQuaternion(back), EulerToQuaternion(e)));
        // At x = 90 the Y and Z turns share an axis and many triples give one rotation, so {90, 0,
        // 0} is compared as a rotation only.
        if (e.x < 90.0f || e.x > 270.0f) {
            ExpectNear(back, e);
        }
    }
    // Negative and beyond-360 angles come back wrapped into [0, 360).
    ExpectNear(QuaternionToEuler(EulerToQuaternion({0, -90, 0})), {0, 270, 0});
    ExpectNear(QuaternionToEuler(EulerToQuaternion({0, 0, 450})), {0, 0, 90});
}

TEST(EngineMath, EulerOrderTurnsZThenXThenY) {
    // (90, 90, 0): X first lays +Y onto +Z, then Y turns +Z onto +X.
    const Vec3 v = EulerToQuaternion({90, 90, 0}) * Vec3(0, 1, 0);
    // Turning Y first would leave +Y alone and end on +Z, so a swapped order fails here.
    ExpectNear(v, {1, 0, 0});
}

TEST(EngineMath, AnglesWrapAndTakeTheShortWay) {
    EXPECT_FLOAT_EQ(Repeat360(-30.0f), 330.0f);
    EXPECT_FLOAT_EQ(Repeat360(720.0f), 0.0f);
    // The result is signed, from the first angle to the second: 350 to 10 is +20 across the wrap,
    // not -340.
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
}

TEST(EngineTransform, WorldPositionFollowsParents) {
    Engine engine;
    GameObject& parent = engine.GetWorld().CreateObject("Parent");
    GameObject& child = engine.GetWorld().CreateObject("Child", &parent);
    parent.GetTransform().LocalPosition = {10, 0, 0};
    parent.GetTransform().LocalScale = Vec3(2.0f);
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
    child.GetTransform().LocalPosition = {1, 0, 0};
    // Scale, then rotation, then offset: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2,
    // 0).
    ExpectNear(child.GetTransform().Position(), {10, 2, 0});
    child.GetTransform().SetPosition({10, 0, 0});
    ExpectNear(child.GetTransform().LocalPosition, {0, 0, 0});
    ExpectNear(child.GetTransform().EulerAngles(), {0, 0, 90});
    // The constructor takes w first, so this means no rotation in the world. The child must undo
    // the parent's 90 locally, and -90 reads back as 270.
    child.GetTransform().SetRotation(Quaternion(1, 0, 0, 0));
    ExpectNear(child.GetTransform().LocalEulerAngles(), {0, 0, 270});
}

}  // namespace
}  // namespace Tesk::Engine
