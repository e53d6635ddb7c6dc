/*
 * Checks the camera's mapping between world units and screen pixels, in both directions. The
 * fixture puts one camera in a world, and each test changes its viewport, transform or size and
 * compares points with worked pixel values. World y grows upwards and screen y downwards from the
 * top left corner, so a sign slip shows up in the vertical results. Sizes and viewports that allow
 * no mapping are covered too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const char* what, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// A portrait phone and the game's frame: 25.6 units tall, so 75 pixels per unit.
class CameraTest : public ::testing::Test {
protected:
    // The body runs after the member initialisers, which go in declaration order: the world, then
    // its object, then the camera on it. Reordering those members would break the fixture.
    CameraTest() { camera.SetOrthographicSize(12.8f); }
    World world;
    Screen screen{1080, 1920, 440.0f};
    GameObject& object = world.CreateObject("main camera");
    Camera& camera = object.AddComponent<Camera>();
};

TEST_F(CameraTest, FullScreenFrameMapsTheWorldEdgesToTheScreenEdges) {
    EXPECT_FLOAT_EQ(camera.Aspect(screen), 1080.0f / 1920.0f);
    // 1920 pixels over 2 * 12.8 units is 75 per unit, and 1080 / 75 gives the 14.4 units of width.
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(screen), 75.0f);
    EXPECT_NEAR(camera.OrthographicWidth(screen), 14.4f, 1e-4f);
    ExpectNear(camera.WorldToScreenPoint({0, 0}, screen), {540, 960}, "centre");
    ExpectNear(camera.WorldToScreenPoint({-7.2f, 12.8f}, screen), {0, 0}, "top left");
    ExpectNear(camera.WorldToScreenPoint({7.2f, -12.8f}, screen), {1080, 1920}, "bottom right");
    // The camera's position is the middle of the view.
    object.GetTransform().SetLocalPosition({2.0f, -10.0f, -10.0f});
    ExpectNear(camera.WorldToScreenPoint({2, -10}, screen), {540, 960}, "moved");
    // One unit is 75 pixels: 540 + 75 = 615 to the right, and 960 - 75 = 885 upwards.
    ExpectNear(camera.ScreenToWorldPoint({615, 885}, screen), {3, -9}, "one unit up and right");
}

TEST_F(CameraTest, RoundTripsThroughViewportsAndRotation) {
    struct Case {
        Rect viewport;
        Vector3 position;
        float rotation;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 0, 0}, 0.0f},
        {{0, 0.5f, 1, 0.5f}, {3, 40, -10}, 0.0f},        // the bottom half
        {{0.25f, 0.1f, 0.5f, 0.3f}, {-5, 2, 0}, 30.0f},  // a window, turned
    };
    const Vector2 points[] = {{0, 0}, {1.5f, -2.25f}, {-30, 70}};
    for (const auto& c : cases) {
        camera.SetViewportRect(c.viewport);
        object.GetTransform().SetLocalPosition(c.position);
        object.GetTransform().SetLocalRotation(c.rotation);
        for (Vector2 p : points) {
            Vector2 s = camera.WorldToScreenPoint(p, screen);
            ExpectNear(camera.ScreenToWorldPoint(s, screen), p, "round trip");
        }
        // The camera's position lands on the centre of its viewport.
        Rect r = camera.PixelRect(screen);
        ExpectNear(camera.WorldToScreenPoint(c.position.XY(), screen), r.Center(), "viewport centre");
    }
}

TEST_F(CameraTest, ViewportSharesTheScreenAndKeepsTheHeightInUnits) {
    camera.SetViewportRect({0, 0.5f, 1, 0.5f});  // bottom half: 1080 x 960
    Rect r = camera.PixelRect(screen);
    EXPECT_EQ(r, Rect(0, 960, 1080, 960));
    // The view's 25.6 units now fill 960 pixels, which is 37.5 per unit. Its top is 12.8 * 37.5 =
    // 480 pixels above the viewport's centre at y 1440, so at 960.
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(screen), 960.0f / 25.6f);
    EXPECT_TRUE(camera.ViewportContains({10, 1000}, screen));
    EXPECT_FALSE(camera.ViewportContains({10, 900}, screen));
    ExpectNear(camera.WorldToScreenPoint({0, 12.8f}, screen), {540, 960},
               "top of the view on the middle line");

    camera.SetViewportRect({-0.5f, 0.8f, 1.0f, 0.5f});  // clamped to the screen
    // Across, -0.5 to 0.5 loses its left half; down, 0.8 to 1.3 is cut at 1 and leaves 0.2.
    Rect v = camera.ViewportRect();
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    EXPECT_FLOAT_EQ(v.width, 0.5f);
    EXPECT_NEAR(v.height, 0.2f, 1e-6f);
}

TEST_F(CameraTest, BadSizesAreLoggedAndEmptyViewportsAreHarmless) {
    LogCapture log;
    camera.SetOrthographicSize(0.0f);
    // NaN is neither above nor below zero, so the check has to reject whatever is not positive.
    camera.SetOrthographicSize(std::nanf(""));
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 12.8f);
    EXPECT_EQ(log.Count("is not positive; keeping"), 2);

    camera.SetViewportRect({0.5f, 0.5f, 0, 0});
    EXPECT_FLOAT_EQ(camera.Aspect(screen), 0.0f);
    object.GetTransform().SetLocalPosition({4, 5, 0});
    // Without an area there is no way back from pixels to units, and the camera's own position is
    // the answer.
    ExpectNear(camera.ScreenToWorldPoint({100, 100}, screen), {4, 5}, "no inverse");
    Screen none{0, 0, 0};
    camera.SetViewportRect({0, 0, 1, 1});
    ExpectNear(camera.ScreenToWorldPoint({1, 1}, none), {4, 5}, "no screen");
}

}  // namespace
}  // namespace pv
