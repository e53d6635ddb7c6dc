#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/BoxCollider2D.hpp"
#include "engine/Camera.hpp"
#include "engine/Input.hpp"
#include "engine/PointerDispatcher.hpp"
#include "engine/PointerHandlers.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

// Writes "name.down", "name.up" and "name.tap" into a shared list.
class TouchProbe : public Component, public IPointerDown, public IPointerUp, public IPointerTap {
public:
    TouchProbe(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    std::function<void()> onDown;
    void OnPointerDown(const Finger&) override {
        _log.push_back(_name + ".down");
        if (onDown) onDown();
    }
    void OnPointerUp(const Finger&) override { _log.push_back(_name + ".up"); }
    void OnPointerTap(const Finger& f) override {
        _log.push_back(_name + ".tap");
        lastTap = f;
    }
    Finger lastTap;

private:
    std::vector<std::string>& _log;
    std::string _name;
};

// The game's frame on a 1080 x 1920 screen: 75 pixels per unit, the world's origin at (540, 960).
class PointerDispatcherTest : public ::testing::Test {
protected:
    PointerDispatcherTest() { camera.SetOrthographicSize(12.8f); }

    // A 4 x 4 unit button (300 pixels a side) centred at a world point.
    GameObject& Button(const char* name, Vector2 at, GameObject* parent = nullptr, bool probe = true) {
        GameObject& o = world.CreateObject(name, parent);
        o.GetTransform().SetLocalXY(at);
        o.AddComponent<BoxCollider2D>().SetSize({4, 4});
        if (probe) o.AddComponent<TouchProbe>(calls, name);
        return o;
    }
    Vector2 ScreenOf(Vector2 world) const { return camera.WorldToScreenPoint(world, screen); }

    // Down, then up `seconds` later and `move` pixels further, each delivered by a frame.
    void Press(Vector2 at, Vector2 move = {}, double seconds = 0.1, int finger = 0) {
        input.QueueFingerDown(finger, at);
        input.BeginFrame(0.016);
        input.BeginFrame(seconds);
        input.QueueFingerUp(finger, at + move);
        input.BeginFrame(0.0);
    }
    std::string Take() {
        std::string out;
        for (const auto& c : calls) out += (out.empty() ? "" : " ") + c;
        calls.clear();
        return out;
    }

    std::vector<std::string> calls;
    World world;
    Input input;
    Screen screen{1080, 1920, 440.0f};
    GameObject& cameraObject = world.CreateObject("camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    PointerDispatcher pointers{input, world, screen};
};

TEST_F(PointerDispatcherTest, TapNeedsAShortCloseReleaseOverTheSameObject) {
    Button("nest", {0, 0});
    struct Case {
        float pixels;
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        {0.0f, 0.1, "nest.down nest.up nest.tap"},
        {59.0f, 0.3, "nest.down nest.up nest.tap"},
        {61.0f, 0.1, "nest.down nest.up"},  // a drag, though still on the nest
        {0.0f, 0.36, "nest.down nest.up"},  // a long press
    };
    for (const auto& c : cases) {
        Press(ScreenOf({0, 0}), {c.pixels, 0}, c.seconds);
        EXPECT_EQ(Take(), c.expected) << c.pixels << " px, " << c.seconds << " s";
    }
    Press({10, 10});  // nothing there
    EXPECT_EQ(Take(), "");
}

TEST_F(PointerDispatcherTest, ReleaseElsewhereGoesToThePressedObjectWithoutATap) {
    Button("left", {-2, 0});
    Button("right", {2, 0});
    // From just left of the border to just right of it: 30 pixels, a tap's distance.
    Press(ScreenOf({-0.2f, 0}), {30, 0});
    EXPECT_EQ(Take(), "left.down left.up");
    EXPECT_EQ(pointers.PressedObject(0), nullptr);
}

TEST_F(PointerDispatcherTest, HandlersUpTheTreeAndBlockersOnTop) {
    GameObject& desk = world.CreateObject("desk");
    desk.AddComponent<TouchProbe>(calls, "desk");
    Button("area", {0, 0}, &desk, false);  // a collider with no handler of its own
    Press(ScreenOf({0, 0}));
    EXPECT_EQ(Take(), "desk.down desk.up desk.tap");

    // An overlay without handlers drawn above swallows the touch.
    GameObject& shadow = Button("shadow", {0, 0}, nullptr, false);
    shadow.AddComponent<SpriteRenderer>().SetSortingLayerName("Overlay");
    Press(ScreenOf({0, 0}));
    EXPECT_EQ(Take(), "");
}

TEST_F(PointerDispatcherTest, TopCameraFirstWithinItsViewportAndLayers) {
    const int ui = 5;
    camera.SetCullingMask(ObjectLayers::MaskOf(0));
    auto& uiCamera = world.CreateObject("ui camera").AddComponent<Camera>();
    uiCamera.SetOrthographicSize(12.8f);
    uiCamera.SetDepth(1);
    uiCamera.SetCullingMask(ObjectLayers::MaskOf(ui));
    uiCamera.SetViewportRect({0, 0, 1, 0.5f});  // top half only
    uiCamera.GetTransform().SetLocalXY({100, 0});

    // The panel, through the ui camera, covers the same pixels as the stage through the main one.
    Button("stage", {0, 9});
    Button("panel", {100, 6}).SetLayer(ui);
    Button("hiddenFromUi", {100, 0});  // where the ui camera looks, but not on its layer
    const Vector2 top = uiCamera.WorldToScreenPoint({100, 6}, screen);
    ASSERT_TRUE(world.FindObject("stage")->GetComponent<BoxCollider2D>()->OverlapPoint(
        camera.ScreenToWorldPoint(top, screen)));
    EXPECT_EQ(pointers.Raycast(top).camera, &uiCamera);
    Press(top);
    EXPECT_EQ(Take(), "panel.down panel.up panel.tap");

    // Below its viewport the ui camera is not asked; its layer is nothing to the main camera.
    Button("low", {0, -6});
    Press(ScreenOf({0, -6}));
    EXPECT_EQ(Take(), "low.down low.up low.tap");
    EXPECT_FALSE(pointers.Raycast(uiCamera.WorldToScreenPoint({100, 0}, screen)));

    uiCamera.GetGameObject().SetActive(false);
    Press(top);
    EXPECT_EQ(Take(), "stage.down stage.up stage.tap");
}

TEST_F(PointerDispatcherTest, DestroyedBetweenPressAndReleaseGetsNothing) {
    GameObject& bird = Button("bird", {0, 0});
    input.QueueFingerDown(0, ScreenOf({0, 0}));
    input.BeginFrame(0.016);
    EXPECT_EQ(pointers.PressedObject(0), &bird);
    world.Destroy(bird);
    world.FlushDestroyed();
    input.QueueFingerUp(0, ScreenOf({0, 0}));
    input.BeginFrame(0.016);
    EXPECT_EQ(Take(), "bird.down");

    // A handler that destroys its own object on the press: the release finds nothing to call.
    GameObject& egg = Button("egg", {0, 0});
    egg.GetComponent<TouchProbe>()->onDown = [&] { world.Destroy(egg); };
    Press(ScreenOf({0, 0}));
    EXPECT_EQ(Take(), "egg.down");
}

TEST_F(PointerDispatcherTest, FingersAreTrackedApart) {
    Button("a", {-3, 0});
    Button("b", {3, 0});
    input.QueueFingerDown(1, ScreenOf({-3, 0}));
    input.QueueFingerDown(2, ScreenOf({3, 0}));
    input.QueueFingerUp(1, ScreenOf({-3, 0}));
    input.BeginFrame(0.016);
    input.QueueFingerUp(2, ScreenOf({3, 0}));
    input.BeginFrame(0.016);
    EXPECT_EQ(Take(), "a.down b.down a.up a.tap b.up b.tap");
}

}  // namespace
}  // namespace pv
