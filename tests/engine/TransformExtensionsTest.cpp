/*
 * Checks the helpers that place one transform on another, at once or as a timed glide, and those
 * that change single coordinates. Mover and place hang under different parents in a real engine,
 * so a helper that mixes up world and local values gives a visibly wrong number. The glides are
 * sequences that advance while the engine is stepped, so a test starts one, runs frames and then
 * reads the mover's transform.
 */
#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Sequence.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/Transform.hpp"
#include "engine/TransformExtensions.hpp"
#include "engine/Vector3Extensions.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A mover and a place under two different parents, one of them turned and scaled, so world and local
// values differ everywhere.
class TransformExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        placeParent.GetTransform().SetLocalPosition({10.0f, 5.0f, 1.0f});
        placeParent.GetTransform().SetLocalRotation(90.0f);
        placeParent.GetTransform().SetLocalScale({2.0f, 2.0f});
        place.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.5f});
        place.GetTransform().SetLocalRotation(30.0f);
        place.GetTransform().SetLocalScale({0.5f, 1.5f});
        moverParent.GetTransform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
        mover.GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    }
    void Run(double seconds) {
        // Whole frames of 1/60 s are run until their sum reaches the wanted time, so the last one
        // may go slightly past it.
        for (double t = 0; t < seconds; t += 1.0 / 60.0) engine.Step(1.0 / 60.0);
    }

    Engine engine{1};
    World& world = engine.GetWorld();
    // Initialised in order of declaration: the world comes from the engine, and a parent must
    // exist before the child that is created under it.
    GameObject& placeParent = world.CreateObject("place parent");
    GameObject& place = world.CreateObject("place", &placeParent);
    GameObject& moverParent = world.CreateObject("mover parent");
    GameObject& mover = world.CreateObject("mover", &moverParent);
};

TEST_F(TransformExtensionsTest, SetCopiesTheWorldOrTheLocalPlaceAndAlwaysTheLocalScale) {
    Transform& t = mover.GetTransform();
    TransformExtensions::Set(t, place.GetTransform());
    // The place's local (1, 2) is scaled to (2, 4), turned to (-4, 2) and moved to (6, 7), with
    // depth 1 + 0.5. Under its own parent the mover needs local (9, 7, 1.5) to be there.
    ExpectNear(t.Position(), place.GetTransform().Position(), "world position");
    EXPECT_NEAR(t.Rotation(), 120.0f, 1e-4f);
    EXPECT_EQ(t.LocalScale(), Vector2(0.5f, 1.5f));

    TransformExtensions::Set(t, place.GetTransform(), Space::Local);
    ExpectNear(t.LocalPosition(), {1.0f, 2.0f, 0.5f}, "local position");
    EXPECT_NEAR(t.LocalRotation(), 30.0f, 1e-4f);

    // The interface form copies the plane's x and y and keeps the mover's depth.
    t.SetLocalPosition({0.0f, 0.0f, 7.0f});
    TransformExtensions::SetUI(t, place.GetTransform());
    ExpectNear(t.LocalPosition(), {1.0f, 2.0f, 7.0f}, "anchored position");
    // The position was taken as a local value, but the rotation is the world one: 90 from the
    // parent plus 30, not the 30 left by the local copy above.
    EXPECT_NEAR(t.Rotation(), 120.0f, 1e-4f);
}

TEST_F(TransformExtensionsTest, SetSmoothlyGlidesAllThreeTogetherAndLandsOnThePlace) {
    const Vector3 from = mover.GetTransform().Position();
    Sequence& started = TransformExtensions::SetSmoothly(mover, place.GetTransform(), 0.5f);
    EXPECT_FLOAT_EQ(started.Duration(), 0.5f);
    // A finished sequence is freed: watch it through a handle.
    const SequenceHandle glide(started);
    Run(0.25);
    const Transform& t = mover.GetTransform();
    const Vector3 to = place.GetTransform().Position();
    // Half way: every part is between its ends, none has landed early.
    EXPECT_GT((t.Position() - from).Length(), 0.1f);
    EXPECT_GT((to - t.Position()).Length(), 0.1f);
    EXPECT_GT(t.Rotation(), 1.0f);
    EXPECT_LT(t.Rotation(), 119.0f);
    EXPECT_LT(t.LocalScale().x, 0.99f);
    // Together with the first run this makes at least 0.55 s, past the glide's 0.5 s, so the end
    // values must have been reached.
    Run(0.3);
    ExpectNear(t.Position(), to, "landed");
    EXPECT_NEAR(t.Rotation(), 120.0f, 1e-3f);
    EXPECT_EQ(t.LocalScale(), Vector2(0.5f, 1.5f));
    EXPECT_FALSE(glide.IsActive());

    // The interface glide moves in the parent's frame to the place's x and y, depth kept.
    mover.GetTransform().SetLocalPosition({0.0f, 0.0f, 7.0f});
    TransformExtensions::SetUISmoothly(mover, place.GetTransform(), 0.2f);
    Run(0.3);
    ExpectNear(t.LocalPosition(), {1.0f, 2.0f, 7.0f}, "anchored glide");
}

TEST_F(TransformExtensionsTest, OnlyTheGivenCoordinatesChange) {
    Transform& t = mover.GetTransform();
    t.SetLocalPosition({1.0f, 2.0f, 3.0f});
    // The same transform comes back, which is what allows calls to be chained.
    EXPECT_EQ(&TransformExtensions::SetLocalPosition(t, std::nullopt, 9.0f), &t);
    ExpectNear(t.LocalPosition(), {1.0f, 9.0f, 3.0f}, "local y");
    TransformExtensions::SetPosition(t, 0.0f, std::nullopt, 5.0f);  // world x 0 is local x 3
    ExpectNear(t.LocalPosition(), {3.0f, 9.0f, 5.0f}, "world x and z");
    // The inner call makes (4, 9, 5) and the outer one (4, 8, 6). The mover's parent is shifted
    // but neither turned nor scaled, so a step in the world is the same step locally.
    TransformExtensions::AddToPosition(TransformExtensions::AddToLocalPosition(t, 1.0f, 0.0f), 0.0f, -1.0f,
                                       1.0f);
    ExpectNear(t.LocalPosition(), {4.0f, 8.0f, 6.0f}, "added");

    ExpectNear(Vector3Extensions::With({1.0f, 2.0f, 3.0f}, std::nullopt, std::nullopt, 0.0f),
               {1.0f, 2.0f, 0.0f}, "with z");
    // Coordinates left out at the end count as not given, so y and z stay.
    ExpectNear(Vector3Extensions::With({1.0f, 2.0f, 3.0f}, -1.0f), {-1.0f, 2.0f, 3.0f}, "with x");
}

}  // namespace
}  // namespace pv
