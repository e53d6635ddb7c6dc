/*
 * Fits cameras to many screen shapes and checks that the published measures agree with what the
 * cameras draw. The fixture hands four cameras to the settings module through a static reference
 * pointer, then sets the engine's screen and initializes the module for each fit. Further tests
 * cover a second fit, an empty screen and a missing camera, then the tablet rule by itself, and
 * the last one boots the whole game to see the same fit happen during start-up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/ScreenMeasures.hpp"
#include "game/boot/GameManager.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/world/CameraSettingsModule.hpp"
#include "support/GameHarness.hpp"

namespace pv::test {
namespace {

constexpr float Eps = 1e-4f;

// Four cameras sized and boxed unlike any fit, handed to the module through a reference module.
class CameraSettingsTest : public ::testing::Test {
protected:
    CameraSettingsTest() {
        Camera* cameras[] = {&Add("main", references.mainCamera), &Add("scroll", references.scrollCamera),
                             &Add("ftux", references.mainFtuxCamera),
                             &Add("ftux scroll", references.scrollFtuxCamera)};
        for (Camera* camera : cameras) {
            camera->SetOrthographicSize(5.0f);
            camera->SetViewportRect(Rect(0.1f, 0.0f, 0.8f, 1.0f));
        }
        // The module finds its cameras through this static pointer, so the destructor must clear
        // it: the references die with the fixture, while the pointer would live on into the next
        // test.
        CameraSettingsModule::_referenceModule = &references;
    }
    ~CameraSettingsTest() override { CameraSettingsModule::_referenceModule = nullptr; }

    Camera& Add(const char* name, Handle<Camera>& handle) {
        Camera& camera = engine.GetWorld().CreateObject(name).AddComponent<Camera>();
        handle = Handle<Camera>(camera);
        return camera;
    }

    // The screen must be set before Initialize, which reads it. Calling Fit again reuses the same
    // module, so values from the earlier fit can carry over.
    void Fit(Screen screen) {
        engine.GetScreen() = screen;
        module.Initialize();
    }

    Camera& Main() { return *references.mainCamera; }

    // Declared before the engine, so it is built first and destroyed last and captures over the
    // engine's whole life.
    LogCapture logs;
    Engine engine{1};
    ReferenceModule references;
    CameraSettingsModule module;
};

// Expected results for one screen given as width, height and dpi. ortoSize is half the visible
// height in units, ratio is height over width but stays 0 on a tablet, and heightOffset is the
// height beyond 25.6 units: 2 * 16.0 - 25.6 = 6.4.
struct ScreenCase {
    const char* name;
    Screen screen;
    bool tablet;
    float ortoSize;
    float ratio;
    bool phoneX;
    float heightOffset;
    float pixelsPerUnit;
};

class CameraSettingsScreens : public CameraSettingsTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraSettingsScreens, FitsEveryCameraAndPublishesTheMeasures) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(ScreenMeasures::IsTablet(c.screen), c.tablet);
    Fit(c.screen);

    EXPECT_NEAR(module.GetOrtoSize(), c.ortoSize, Eps);
    EXPECT_NEAR(module.GetRatio(), c.ratio, Eps);
    EXPECT_EQ(module.CheckPhoneX(), c.phoneX);
    EXPECT_NEAR(module.HeightOffset, c.heightOffset, Eps);
    EXPECT_NEAR(module.GetPixelsPerUnit(), c.pixelsPerUnit, Eps);
    EXPECT_NEAR(module.GetScreenUnit(), 1.0f / c.pixelsPerUnit, Eps);
    EXPECT_NEAR(module.GetScreenHeightInUnits(), 2.0f * c.ortoSize, Eps);
    EXPECT_NEAR(module.GetScreenTopPos(), c.ortoSize, Eps);
    // The published width is fixed at 14.4 units even where the camera shows more, as on the
    // 1536x2048 tablet, where it draws 25.6 * 1536 / 2048 = 19.2.
    EXPECT_FLOAT_EQ(module.GetScreenWidthInUnits(), 14.4f);
    EXPECT_FLOAT_EQ(module.GetScreenRightPos(), 7.2f);

    for (const Handle<Camera>& camera :
         {module.MainCamera(), module.ScrollCamera(), module.FtuxCamera(), module.FtuxScrollCamera()}) {
        ASSERT_TRUE(camera);
        EXPECT_NEAR(camera->OrthographicSize(), c.ortoSize, Eps) << camera->GetGameObject().Name();
    }
    // What the module publishes must agree with what the main camera really draws.
    EXPECT_NEAR(Main().PixelsPerUnit(c.screen), module.GetPixelsPerUnit(), Eps);

    if (c.tablet) {
        // The fixed frame over the whole screen: a tablet wider than 9:16 shows more than 14.4 units.
        EXPECT_NEAR(Main().ViewportRect().x, 0.0f, Eps);
        EXPECT_NEAR(Main().ViewportRect().width, 1.0f, Eps);
        EXPECT_NEAR(references.scrollCamera->ViewportRect().width, 1.0f, Eps);
        EXPECT_NEAR(Main().OrthographicWidth(c.screen), 25.6f * c.screen.width / c.screen.height, Eps);
        EXPECT_FLOAT_EQ(module.targetScale.x, 0.0f);
    } else {
        // Reset the box to the whole screen to read the width a full-screen phone shows: the full
        // width, and more on a screen wider than 9:16, which shows the whole frame's height.
        Main().SetViewportRect(Rect(0.0f, 0.0f, 1.0f, 1.0f));
        // On 1080x2400 the second term is only 11.52, so the full 14.4 must show; on 1536x2048 it
        // is 19.2 and wins. Only the main camera's box was reset, so the scroll camera can still
        // prove below that its own was kept.
        EXPECT_NEAR(
            Main().OrthographicWidth(c.screen),
            std::max(14.4f, 25.6f * static_cast<float>(c.screen.width) / static_cast<float>(c.screen.height)),
            Eps);
        EXPECT_FLOAT_EQ(module.targetScale.x, 1.0f);
        EXPECT_FLOAT_EQ(module.targetScale.y, 1.0f);
        EXPECT_FLOAT_EQ(module.targetScale.z, 1.0f);
        // Phones leave the viewport the level data gave.
        EXPECT_NEAR(references.scrollCamera->ViewportRect().x, 0.1f, Eps);
    }
    EXPECT_EQ(logs.Count("[Camera]"), 0);
}

// A phone's size is the larger of 12.8 and 7.2 * height / width: 1080x2400 gives 16.0, while
// 1536x2048 would give 9.6 and is held at 12.8. Pixels per unit are the height over twice the
// size, so 2400 / 32 = 75 and 2048 / 25.6 = 80. The names become test names, so they must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraSettingsScreens,
    ::testing::Values(
        ScreenCase{"Phone16x9", {1080, 1920, 440.0f}, false, 12.8f, 1920.0f / 1080.0f, false, 0.0f, 75.0f},
        ScreenCase{
            "Phone1080x2340", {1080, 2340, 400.0f}, false, 15.6f, 2340.0f / 1080.0f, true, 5.6f, 75.0f},
        ScreenCase{
            "Phone1080x2400", {1080, 2400, 400.0f}, false, 16.0f, 2400.0f / 1080.0f, true, 6.4f, 75.0f},
        ScreenCase{"Tablet4x3", {1536, 2048, 264.0f}, true, 12.8f, 0.0f, false, 0.0f, 80.0f},
        // Too small a diagonal for a tablet, yet wider than 9:16: the whole frame, not the full
        // width with the school cut off.
        ScreenCase{
            "SmallWide1536x2048", {1536, 2048, 440.0f}, false, 12.8f, 2048.0f / 1536.0f, false, 0.0f, 80.0f},
        ScreenCase{
            "SmallLandscape", {2048, 1536, 440.0f}, false, 12.8f, 1536.0f / 2048.0f, false, 0.0f, 60.0f},
        // A 12.9-inch diagonal, yet 2340 / 1080 truncates to 2: a big phone, not a tablet.
        ScreenCase{
            "BigPhone1080x2340", {1080, 2340, 200.0f}, false, 15.6f, 2340.0f / 1080.0f, true, 5.6f, 75.0f}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// A tablet fit sets the size and the height offset anew, here from 16.0 to 12.8 and from 6.4 to 0,
// but leaves the ratio and the phone X flag as the last phone fit wrote them.
TEST_F(CameraSettingsTest, TabletKeepsTheShapeReadFromAnEarlierPhoneFit) {
    Fit({1080, 2400, 400.0f});
    Fit({2048, 1536, 264.0f});  // landscape counts by its longer side too
    EXPECT_NEAR(module.GetOrtoSize(), 12.8f, Eps);
    EXPECT_NEAR(module.GetRatio(), 2400.0f / 1080.0f, Eps);
    EXPECT_TRUE(module.CheckPhoneX());
    EXPECT_NEAR(module.HeightOffset, 0.0f, Eps);
}

TEST_F(CameraSettingsTest, UnusableScreenIsLoggedAndGetsThePlainFrame) {
    Fit({0, 0, 440.0f});
    EXPECT_EQ(logs.Count("[Camera] Screen size 0x0 is empty"), 1);
    EXPECT_NEAR(Main().OrthographicSize(), 12.8f, Eps);
    // With no height there are no pixels per unit, and the screen unit is its inverse, so both
    // must come out as 0 and not as a division by zero.
    EXPECT_FLOAT_EQ(module.GetPixelsPerUnit(), 0.0f);
    EXPECT_FLOAT_EQ(module.GetScreenUnit(), 0.0f);
    EXPECT_NEAR(module.HeightOffset, 0.0f, Eps);
}

// One empty handle costs one log line and must not end the fit: the other cameras still get 7.2 *
// 2400 / 1080 = 16.0.
TEST_F(CameraSettingsTest, MissingCameraIsLoggedAndTheOthersAreStillFitted) {
    references.mainFtuxCamera = Handle<Camera>();
    Fit({1080, 2400, 400.0f});
    EXPECT_EQ(logs.Count("[Camera] The tutorial main camera is missing"), 1);
    EXPECT_NEAR(Main().OrthographicSize(), 16.0f, Eps);
    EXPECT_NEAR(references.scrollFtuxCamera->OrthographicSize(), 16.0f, Eps);
}

struct TabletCase {
    const char* name;
    Screen screen;
    float diagonal;
    bool tablet;
};

class ScreenMeasuresTablets : public ::testing::TestWithParam<TabletCase> {};

// The diagonal is the pixel diagonal over the dpi: 1536x2048 has 2560 pixels, so 264 dpi gives
// 9.70 inches and 500 dpi gives 5.12.
TEST_P(ScreenMeasuresTablets, NeedsABigDiagonalAndASquarishShape) {
    const TabletCase& c = GetParam();
    LogCapture logs;
    EXPECT_NEAR(ScreenMeasures::DeviceDiagonalSizeInInches(c.screen), c.diagonal, 0.01f);
    EXPECT_EQ(ScreenMeasures::IsTablet(c.screen), c.tablet);
}

// The two rows around twice the width have nearly the same large diagonal, so only the shape
// decides between them, and a ratio of exactly 2 already fails. Without a dpi the diagonal is 0,
// which is never a tablet.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenMeasuresTablets,
                         ::testing::Values(TabletCase{"Ipad", {1536, 2048, 264.0f}, 9.70f, true},
                                           TabletCase{"Landscape", {2048, 1536, 264.0f}, 9.70f, true},
                                           // 1199 / 600 is 1.998: still under twice as long.
                                           TabletCase{"JustUnderTwice", {600, 1199, 100.0f}, 13.41f, true},
                                           TabletCase{"ExactlyTwice", {600, 1200, 100.0f}, 13.42f, false},
                                           TabletCase{"SmallSquarish", {1536, 2048, 500.0f}, 5.12f, false},
                                           TabletCase{"NoDpi", {1536, 2048, 0.0f}, 0.0f, false}),
                         [](const ::testing::TestParamInfo<TabletCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ScreenMeasuresTest, ReadsTheRunningEngineScreenAndLogsUnusableOnes) {
    LogCapture logs;
    Engine engine{1};
    engine.GetScreen() = {1536, 2048, 264.0f};
    EXPECT_TRUE(ScreenMeasures::IsTablet());
    // Without an argument IsTablet reads the running engine's screen. Each unusable screen is
    // asked about once and must answer no with a single line, first for the missing dpi, then for
    // the zero width.
    engine.GetScreen() = {1536, 2048, 0.0f};
    EXPECT_FALSE(ScreenMeasures::IsTablet());
    EXPECT_EQ(logs.Count("[Screen] Screen dpi"), 1);
    engine.GetScreen() = {0, 2048, 264.0f};
    EXPECT_FALSE(ScreenMeasures::IsTablet());
    EXPECT_EQ(logs.Count("[Screen] Screen size 0x2048 is empty"), 1);
}

// The shipped game: the registry fits the level's cameras during start-up.
TEST(CameraSettingsScenarioTest, BootFitsTheLevelCamerasToATallPhone) {
    MemoryFileSystem fs;
    GameHarness game(fs);
    // Set before Boot, because the cameras are fitted during start-up and a later change would
    // come too late for that fit.
    game.GetEngine().GetScreen() = {1080, 2400, 400.0f};
    GameManager& manager = game.Boot();
    const ReferenceModule& references = *manager.referenceModule;
    for (const Handle<Camera>& camera : {references.mainCamera, references.scrollCamera,
                                         references.mainFtuxCamera, references.scrollFtuxCamera}) {
        ASSERT_TRUE(camera);
        EXPECT_NEAR(camera->OrthographicSize(), 16.0f, Eps) << camera->GetGameObject().Name();
    }
    // At size 16.0 the camera is 32 units high, and 32 * 1080 / 2400 gives the full 14.4 units of
    // width.
    EXPECT_NEAR(references.mainCamera->OrthographicWidth(game.GetEngine().GetScreen()), 14.4f, Eps);
    EXPECT_FALSE(game.Logs().Contains("[Camera]"));
    EXPECT_FALSE(game.Logs().Contains("[Inject] Couldn't load ReferenceModule"));
}

}  // namespace
}  // namespace pv::test
