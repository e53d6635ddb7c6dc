/*
 * Checks how a child's world values are worked out from its local ones and how the world setters
 * solve the other way, then the vector arithmetic beside it. Going out to the world, a point is
 * scaled, turned and moved by the parent; a setter undoes these steps in reverse order. One uneven
 * scale and a quarter turn are enough to expose swapped axes or a wrong order.
 */
#include <gtest/gtest.h>

#include "engine/Transform.hpp"
#include "engine/Vector2.hpp"
#include "engine/Vector3.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// parent at (10, 5, 1), turned 90 degrees, scaled (2, 3); child at local (1, 2, 0.5).
class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent.SetLocalPosition({10.0f, 5.0f, 1.0f});
        parent.SetLocalRotation(90.0f);
        parent.SetLocalScale({2.0f, 3.0f});
        child.SetLocalPosition({1.0f, 2.0f, 0.5f});
    }
    World world;
    GameObject& parentObject = world.CreateObject("parent");
    GameObject& childObject = world.CreateObject("child", &parentObject);
    Transform& parent = parentObject.GetTransform();
    Transform& child = childObject.GetTransform();
};

TEST_F(TransformTest, WorldValuesGoThroughTheParent) {
    // Scale (1,2) -> (2,6); turn 90 -> (-6,2); move -> (4,7).
    Vector3 p = child.Position();
    ExpectNear(p.XY(), {4.0f, 7.0f}, "position");
    EXPECT_FLOAT_EQ(p.z, 1.5f);
    EXPECT_FLOAT_EQ(child.Rotation(), 90.0f);
    ExpectNear(child.LossyScale(), {2.0f, 3.0f}, "scale");
    // Local (1, 0) is (2, 2) for the parent; scaled (4, 6), turned (-6, 4), moved (4, 9).
    ExpectNear(child.TransformPoint({1.0f, 0.0f}), {4.0f, 9.0f}, "point");
    ExpectNear(child.InverseTransformPoint({4.0f, 9.0f}), {1.0f, 0.0f}, "inverse point");
}

TEST_F(TransformTest, WorldSettersSolveForTheLocalValues) {
    // Taking off the parent's place leaves (-10, -5), turning back gives (-5, 10), and dividing by
    // the scale gives local (-2.5, 3.33). Depth is plain subtraction, 3 - 1 = 2.
    child.SetPosition({0.0f, 0.0f, 3.0f});
    ExpectNear(child.Position().XY(), {0.0f, 0.0f}, "position");
    EXPECT_FLOAT_EQ(child.LocalPosition().z, 2.0f);
    child.SetXY({4.0f, 7.0f});
    ExpectNear(child.LocalPosition().XY(), {1.0f, 2.0f}, "xy");
    EXPECT_FLOAT_EQ(child.LocalPosition().z, 2.0f);  // kept
    child.SetRotation(45.0f);
    EXPECT_FLOAT_EQ(child.LocalRotation(), -45.0f);
}

TEST_F(TransformTest, ZeroScaledParentKeepsTheLocalPlace) {
    // A zero on one axis is enough to leave the parent without an inverse. The setter then changes
    // neither coordinate, and the inverse returns its input.
    parent.SetLocalScale({0.0f, 1.0f});
    child.SetXY({100.0f, 100.0f});
    ExpectNear(child.LocalPosition().XY(), {1.0f, 2.0f}, "unchanged");
    ExpectNear(child.InverseTransformPoint({3.0f, 4.0f}), {3.0f, 4.0f}, "no inverse");
}

TEST(Vector2, MoveTowardsLerpAndNormalise) {
    struct Case {
        Vector2 from, to;
        float step;
        Vector2 expected;
    };
    const Case cases[] = {
        {{0, 0}, {3, 4}, 1.0f, {0.6f, 0.8f}},
        {{0, 0}, {3, 4}, 5.0f, {3, 4}},   // lands exactly
        {{0, 0}, {3, 4}, 50.0f, {3, 4}},  // never overshoots
        {{2, 2}, {2, 2}, 1.0f, {2, 2}},   // already there
    };
    for (const auto& c : cases) ExpectNear(Vector2::MoveTowards(c.from, c.to, c.step), c.expected, "move");
    ExpectNear(Vector2::Lerp({0, 0}, {10, 20}, 1.5f), {10, 20}, "lerp clamps");
    ExpectNear(Vector2::LerpUnclamped({0, 0}, {10, 20}, 1.5f), {15, 30}, "unclamped");
    // A zero vector has no direction and stays zero, where dividing by its length would give NaN.
    EXPECT_EQ(Vector2().Normalized(), Vector2());
    EXPECT_FLOAT_EQ(Vector2(0, -7).Normalized().y, -1.0f);
    EXPECT_EQ(Vector3(1, 2, 3).Normalized().Length() > 0.999f, true);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 2}, 5.0f), Vector3(0, 0, 2));
}

}  // namespace
}  // namespace pv
