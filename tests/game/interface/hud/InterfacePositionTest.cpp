/*
 * Checks where a HUD element lands for a given anchor, offset, screen size and cut-out. Most cases
 * go through Place, which sets the screen, builds a new element and repositions it directly,
 * without a frame. The banner case steps the engine instead, because the point there is what the
 * first frames do. Reported cut-outs live in a static and are cleared after each test, and the
 * notch arithmetic is also tested on its own with explicit rectangles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/ScreenMeasures.hpp"
#include "game/interface/hud/InterfacePosition.hpp"

namespace pv {
namespace {

// Placement without a camera module reads the plain 14.4 x 25.6 frame: R = 7.2, H = 12.8.
class InterfacePositionTest : public ::testing::Test {
protected:
    void TearDown() override { ScreenMeasures::SetCutouts({}); }

    // Makes a new object on each call, so no earlier placement can leak into the result. The
    // screen must be set before Reposition, which reads it.
    Vector3 Place(LocationType location, Vector3 offset, bool ignoreNotch, int width, int height) {
        engine.GetScreen() = Screen{width, height, 320.0f};
        GameObject& object = engine.GetWorld().CreateObject("Element");
        InterfacePosition& position = object.AddComponent<InterfacePosition>();
        position.location = location;
        position.offset = offset;
        position.ignoreNotch = ignoreNotch;
        position.Reposition();
        return object.GetTransform().LocalPosition();
    }

    Engine engine;
    LogCapture logs;
};

TEST_F(InterfacePositionTest, AnchorsPlaceTheElementAtTheScreenEdges) {
    struct Case {
        LocationType location;
        float x, y;
    };
    const std::vector<Case> cases = {
        {LocationType::LeftTop, -7.2f, 12.8f},      {LocationType::RightTop, 7.2f, 12.8f},
        {LocationType::MiddleBottom, 0.0f, -12.8f}, {LocationType::Center, 0.0f, 0.0f},
        {LocationType::RightMiddle, 7.2f, 0.0f},    {LocationType::LeftBottom, -7.2f, -12.8f},
    };
    for (const Case& c : cases) {
        // LeftTop, for example, gives x = -7.2 + 0.5 = -6.7 and y = 12.8 - 1 = 11.8, while z is
        // taken from the offset unchanged. Ignoring the notch keeps its shift out of these sums.
        const Vector3 at = Place(c.location, Vector3(0.5f, -1.0f, 2.0f), true, 720, 1280);
        EXPECT_FLOAT_EQ(at.x, c.x + 0.5f) << static_cast<int>(c.location);
        EXPECT_FLOAT_EQ(at.y, c.y - 1.0f) << static_cast<int>(c.location);
        EXPECT_FLOAT_EQ(at.z, 2.0f);
    }
}

TEST_F(InterfacePositionTest, ATallPhoneWithoutACutOutIsTakenToHaveOneAndOtherPhonesAreNot) {
    // Ratio 2.0: 1.2 units lower, bottom anchors included; 16:9 stays put; an ignoring element too.
    EXPECT_FLOAT_EQ(Place(LocationType::MiddleTop, {}, false, 1080, 2160).y, 12.8f - 1.2f);
    EXPECT_FLOAT_EQ(Place(LocationType::MiddleBottom, {}, false, 1080, 2160).y, -12.8f - 1.2f);
    EXPECT_FLOAT_EQ(Place(LocationType::MiddleTop, {}, true, 1080, 2160).y, 12.8f);
    EXPECT_FLOAT_EQ(Place(LocationType::MiddleTop, {}, false, 720, 1280).y, 12.8f);
    // The ratio is height over width: 2160 / 1080 = 2 and 1280 / 720 = 1.777778. The second line
    // shows that the guess was made for the 16:9 screen too and came to 0.
    EXPECT_TRUE(logs.Contains("[Forced notch size] ratio:2 notchSize:1.2"));
    EXPECT_TRUE(logs.Contains("[Forced notch size] ratio:1.777778 notchSize:0"));
}

TEST_F(InterfacePositionTest, OnlyACutOutInTheTopThirtyPercentCounts) {
    const Screen screen{1000, 2000, 400.0f};
    // A notch 100 px deep at the top: 100 / 2000 of the 25.6-unit height.
    EXPECT_FLOAT_EQ(InterfacePosition::CheckAndroidNotch(screen, {Rect(400, 1900, 200, 100)}, 25.6f), 1.28f);
    // The maxima are position plus size: 400 + 200 and 1900 + 100. Pixel y grows upwards here, so
    // 2000 is the top edge.
    EXPECT_TRUE(logs.Contains("cutout - xMin: 400 xMax: 600 yMin: 1900 yMax: 2000"));
    // At the bottom, or with a zero edge: no notch.
    EXPECT_FLOAT_EQ(InterfacePosition::CheckAndroidNotch(screen, {Rect(400, 0, 200, 100)}, 25.6f), 0.0f);
    // The negative height brings yMax to 1900 - 1900 = 0, which is the zero edge meant above.
    EXPECT_FLOAT_EQ(InterfacePosition::CheckAndroidNotch(screen, {Rect(400, 1900, 200, -1900)}, 25.6f), 0.0f);
    // A reported cut-out, even a low one, replaces the forced guess.
    ScreenMeasures::SetCutouts({Rect(0, 1000, 10, 10)});
    // This screen has the ratio 2.0, which without a report would lower the element by 1.2. The
    // cut-out ends at 1010 of 2000, below the top thirty percent, so the element stays at 12.8.
    EXPECT_FLOAT_EQ(Place(LocationType::MiddleTop, {}, false, 1000, 2000).y, 12.8f);
}

TEST_F(InterfacePositionTest, OnlyANarrowScreenLiftsTheElementByItsBannerOffsetAndOnlyOnce) {
    for (const Screen& screen : {Screen{1080, 2340, 400.0f}, Screen{720, 1280, 320.0f}}) {
        engine.GetScreen() = screen;
        GameObject& object = engine.GetWorld().CreateObject("Element");
        InterfacePosition& position = object.AddComponent<InterfacePosition>();
        position.location = LocationType::MiddleBottom;
        // The first screen is tall enough for a forced notch, which would otherwise mix with the
        // banner offset.
        position.ignoreNotch = true;
        position.offset = Vector3(0.0f, 1.0f, 0.0f);
        position.bannersOffset = Vector3(0.0f, 2.0f, 0.0f);
        engine.Step(1.0 / 60.0);  // placed before its first frame
        // A second frame would show a repeated lift: on the narrow screen the offset must stay at
        // 1 + 2 = 3 and not become 5.
        engine.Step(1.0 / 60.0);
        const bool narrow = ScreenMeasures::IsNarrow(screen);
        EXPECT_FLOAT_EQ(position.offset.y, narrow ? 3.0f : 1.0f) << screen.width << "x" << screen.height;
        EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().y, -12.8f + position.offset.y);
    }
}

TEST(ScreenMeasuresTest, NarrowScreensHaveRoomForABanner) {
    EXPECT_TRUE(ScreenMeasures::IsNarrow(Screen{1080, 2340, 400.0f}));
    EXPECT_FALSE(ScreenMeasures::IsNarrow(Screen{720, 1280, 320.0f}));
    // A screen without a size has no meaningful ratio and counts as not narrow.
    EXPECT_FALSE(ScreenMeasures::IsNarrow(Screen{0, 0, 0.0f}));
}

}  // namespace
}  // namespace pv
