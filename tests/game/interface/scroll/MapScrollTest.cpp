/*
 * Builds a small map with its own camera and checks how far finger drags move that camera. The
 * constructor points the scroll's static modules at the fixture's members, builds the map and runs
 * one frame; after that, drags enter through the engine's input and the tests read the view's
 * local position. The first test checks the resting place, the second the travel and its limits,
 * the third the two states in which a drag must do nothing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ScrollFixture.hpp"
#include "engine/Transform.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/interface/scroll/MapScroll.hpp"
#include "game/world/CameraSettingsModule.hpp"
#include "game/world/IWindows.hpp"

namespace pv::test {
namespace {

using json = nlohmann::json;

// Stands in for the game's windows: a test flips the flag and the scroll sees a window open or
// closed, with no real window built.
class Windows : public IWindows {
public:
    bool IsAnyScreenOpened() const override { return open; }
    void OpenAirshipWindow() override {}
    bool open = false;
};

// A map at (40, 0) whose area runs from x -7 to 23 and from y -16 to 18 in the map's frame, dragged
// on a 9:16 screen: the camera's frame is 14.4 x 25.6, so it may stand at x 0.2 .. 15.8, y -3.2 .. 5.2.
class MapScrollTest : public ScrollFixture {
protected:
    MapScrollTest() {
        // The statics keep addresses of this fixture's members, so each new fixture sets them
        // again before building its map.
        references.mainCamera = camera;
        MapScroll::_referenceModule = &references;
        settings.SetFixedWidthScreen(engine->GetScreen());
        settings.SetScreenParams(engine->GetScreen());
        MapScroll::_cameraSettingsModule = &settings;
        MapScroll::_interfaceModule = &windows;
        map =
            Build(json{{"name", "Map"},
                       {"position", {40, 0}},
                       {"components", {{{"type", "BoxCollider2D"}, {"size", {30, 34}}, {"offset", {8, 1}}}}},
                       {"children",
                        {{{"name", "Map Camera"},
                          {"components",
                           {{{"type", "Camera"}, {"orthographicSize", 12.8}, {"cullingMask", "Nothing"}},
                            {{"type", "MapScroll"}, {"scrollArea", ""}}}}}}}});
        view = map->FindChild("Map Camera");
        // The start position must be in place after this one frame, since the first test reads it
        // without stepping again.
        Step();
    }

    // Local to the map, so the map's own x of 40 appears in none of the expected values.
    Vector3 At() const { return view->GetTransform().LocalPosition(); }

    ReferenceModule references;
    CameraSettingsModule settings;
    Windows windows;
    GameObject* map = nullptr;
    GameObject* view = nullptr;
};

TEST_F(MapScrollTest, ItStartsAtTheLeftOfTheAreaAtItsMiddleHeight) {
    // Halfway between the left edge (-7) and the centre (8); the centre's height; in front.
    EXPECT_FLOAT_EQ(At().x, 0.5f);
    EXPECT_FLOAT_EQ(At().y, 1.0f);
    EXPECT_FLOAT_EQ(At().z, MapScroll::Depth);
}

TEST_F(MapScrollTest, TheMapFollowsTheFingerWithoutAFlingAndNeverShowsPastItsArea) {
    // The view moves against the finger: ten steps of -0.3 add 3 to x, from 0.5 to 3.5. Steps of 4
    // would carry it 40 units, so those cases end at a limit, such as 23 - 7.2 = 15.8 on the
    // right.
    const struct {
        const char* what;
        Vector2 step;  // of the finger, per frame, for 10 frames
        Vector2 end;
    } cases[] = {
        {"a short drag left moves the view right by as much", {-0.3f, 0}, {3.5f, 1.0f}},
        {"far left: the right edge", {-4, 0}, {15.8f, 1.0f}},
        {"far right: the left edge", {4, 0}, {0.2f, 1.0f}},
        {"far down: the top edge", {0, -4}, {0.5f, 5.2f}},
        {"far up: the bottom edge", {0, 4}, {0.5f, -3.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one map, so each puts the view back first; otherwise it would start from
        // the edge the last one reached.
        view->GetTransform().SetLocalPosition({0.5f, 1.0f, MapScroll::Depth});
        // The extremes are taken after every move, so a view that overshoots and is then pulled
        // back still fails.
        float left = At().x, right = left, bottom = At().y, top = bottom;
        Input& input = engine->GetInput();
        Vector2 at{0, 0};
        input.QueueFingerDown(0, Screen(at));
        Step(kDt);
        for (int i = 0; i < 10; ++i) {
            at += c.step;
            input.QueueFingerMove(0, Screen(at));
            Step(kDt);
            left = std::min(left, At().x), right = std::max(right, At().x);
            bottom = std::min(bottom, At().y), top = std::max(top, At().y);
        }
        // Released at the last move's point, so the release adds no travel.
        input.QueueFingerUp(0, Screen(at));
        Step(kDt);
        EXPECT_NEAR(At().x, c.end.x, 1e-3f);
        EXPECT_NEAR(At().y, c.end.y, 1e-3f);
        EXPECT_GE(left, 0.2f - 1e-3f);
        EXPECT_LE(right, 15.8f + 1e-3f);
        EXPECT_GE(bottom, -3.2f - 1e-3f);
        EXPECT_LE(top, 5.2f + 1e-3f);
        // No fling: it stays where the finger left it.
        Run(0.5);
        EXPECT_NEAR(At().x, c.end.x, 1e-3f);
        EXPECT_NEAR(At().y, c.end.y, 1e-3f);
        EXPECT_FLOAT_EQ(At().z, MapScroll::Depth);
    }
}

TEST_F(MapScrollTest, NoDragMovesItWhileAWindowIsOpenOrTheMapIsClosed) {
    const struct {
        const char* what;
        bool windowOpen;
        bool mapOpen;
    } cases[] = {{"a window is open", true, true}, {"the map is closed", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        windows.open = c.windowOpen;
        view->SetActive(c.mapOpen);
        // Unblocked, this drag would end at (3.5, -2), inside the limits, so an unchanged position
        // can't come from clamping.
        Drag({0, 0}, {-0.5f, 0.5f}, 6);
        EXPECT_FLOAT_EQ(At().x, 0.5f);
        EXPECT_FLOAT_EQ(At().y, 1.0f);
    }
    windows.open = false;
    view->SetActive(true);
    // The same view scrolls once both blocks are lifted. The sixth step arrives with the release,
    // so reaching 3.5 needs that one counted too.
    Drag({0, 0}, {-0.5f, 0}, 6);
    EXPECT_NEAR(At().x, 3.5f, 1e-3f);
}

}  // namespace
}  // namespace pv::test
