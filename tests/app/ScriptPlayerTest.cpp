/*
 * Drives a ScriptPlayer against a real Engine stepped in tenths of a second and checks the
 * fingers, back key, pauses and clock that come out. The fixture subscribes to the finger events
 * and adds a component that watches the back key; both append to one list, which the tests read by
 * name, time and position. The player gets its turn before each engine step, because that step
 * delivers what it queued. The pause callback only records its flag in a second list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptPlayer.hpp"
#include "engine/BoxCollider2D.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/PointerHandlers.hpp"
#include "engine/Subscription.hpp"

namespace pv {
namespace {

// Counts the taps that reach an object, which shows that the aimed point hit its collider and not
// just that a finger went down.
struct TapCounter : Component, IPointerTap {
    void OnPointerTap(const Finger&) override { ++taps; }
    int taps = 0;
};

struct Event {
    std::string what;
    double at;
    Vector2 where;
};

// The back key lasts one frame: a component sees it in its update.
struct BackWatcher : Component {
    explicit BackWatcher(std::vector<Event>& events) : events(events) {}
    void Update(float) override {
        Engine& engine = Engine::Current();
        if (engine.GetInput().BackKeyReleasedThisFrame())
            events.push_back({"back", engine.GetTime().GameTime(), {}});
    }
    // Belongs to the fixture; the component only appends to it.
    std::vector<Event>& events;
};

// A 1080x1920 screen over the game's frame (75 pixels per unit, the world's origin at (540, 960)),
// stepped at 0.1 s, with every finger event and back key written down with its game time.
class ScriptPlayerTest : public ::testing::Test {
protected:
    ScriptPlayerTest() {
        // Half the view's height in world units: 1920 / (2 * 12.8) gives the 75 pixels per unit.
        world().CreateObject("camera").AddComponent<Camera>().SetOrthographicSize(12.8f);
        world().CreateObject("back watcher").AddComponent<BackWatcher>(events);
        // The handler keeps the pointer, not a copy of the text, so callers pass string literals.
        auto note = [this](const char* what) {
            return [this, what](const Finger& f) {
                events.push_back({what, engine.GetTime().GameTime(), f.screenPosition});
            };
        };
        subs.push_back(engine.GetInput().OnFingerDown.Subscribe(note("down")));
        subs.push_back(engine.GetInput().OnFingerUp.Subscribe(note("up")));
        subs.push_back(engine.GetInput().OnFingerTap.Subscribe(note("tap")));
    }

    World& world() { return engine.GetWorld(); }

    ScriptPlayer Player(const char* text) {
        auto parsed = InputScript::Parse(text);
        // ASSERT cannot be used in a function that returns a value, so a script that does not
        // parse is recorded as a failure and the test goes on.
        EXPECT_TRUE(parsed.Ok());
        return ScriptPlayer(std::move(parsed.script), [this](bool paused) { pauses.push_back(paused); });
    }
    void Run(ScriptPlayer& player, double seconds) {
        // `seconds` is a point in game time, not a duration. The margin absorbs the rounding of
        // summed 0.1 steps, which could otherwise run one frame too many.
        while (engine.GetTime().GameTime() < seconds - 1e-9) {
            player.BeforeFrame(engine);
            // Input is delivered at the start of the step, so what it sees carries the step's game time.
            engine.Step(0.1);
        }
    }
    std::string Names() const {
        std::string out;
        for (const Event& e : events) out += (out.empty() ? "" : " ") + e.what;
        return out;
    }

    Engine engine{1};
    std::vector<Event> events;
    // Declared after the engine and the event list, so it is destroyed before both.
    std::vector<Subscription> subs;
    std::vector<bool> pauses;
};

TEST_F(ScriptPlayerTest, ATapPressesWhenDueAndLiftsNextFrame) {
    // Both taps are due at once and both press in the same step, so they need a finger each; in
    // the next step each lift is followed by its own tap.
    ScriptPlayer player = Player("at 0.5 tap 540 960\nat 0.5 tap 100 200");
    Run(player, 1.0);
    EXPECT_EQ(Names(), "down down up tap up tap");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_NEAR(events[0].at, 0.6, 1e-9) << "pressed in the first frame after 0.5 s is reached";
    EXPECT_NEAR(events[2].at, 0.7, 1e-9);
    EXPECT_FLOAT_EQ(events[0].where.x, 540);
    EXPECT_FLOAT_EQ(events[1].where.y, 200);
    EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayerTest, TapObjectAimsThroughTheCameraThatShowsIt) {
    GameObject& parent = world().CreateObject("Stages");
    GameObject& desk = world().CreateObject("Reception desk", &parent);
    // World y points up and screen y down: 960 - 4 * 75 = 660, and the collider's offset of -1
    // adds 75 again. Aiming at the object's origin would miss the 735 expected below.
    desk.GetTransform().SetLocalXY({2, 4});                 // screen (690, 660)
    desk.AddComponent<BoxCollider2D>().SetOffset({0, -1});  // the collider's centre: screen (690, 735)
    TapCounter& counter = desk.AddComponent<TapCounter>();

    LogCapture log;
    ScriptPlayer player = Player(
        "at 0 tap-object \"Stages/Reception desk\"\n"
        "at 1 tap-object \"Stages/Nowhere\"\n");
    Run(player, 2.0);
    EXPECT_EQ(counter.taps, 1);
    ASSERT_FALSE(events.empty());
    EXPECT_NEAR(events[0].where.x, 690, 0.01);
    EXPECT_NEAR(events[0].where.y, 735, 0.01);
    EXPECT_TRUE(log.Contains("[Script] line 2: no active object 'Stages/Nowhere'"))
        << "a missing object is logged";
    EXPECT_EQ(Names(), "down up tap");
}

TEST_F(ScriptPlayerTest, TapObjectPicksTheTopCameraOfItsLayerAndSkipsWhatNoCameraShows) {
    constexpr int kUi = 5;
    // Root 0 is the camera object the fixture created first. Limited to layer 0, it no longer
    // shows the button's layer.
    world().Root(0).GetComponent<Camera>()->SetCullingMask(ObjectLayers::MaskOf(0));
    GameObject& uiCameraObject = world().CreateObject("ui camera");
    uiCameraObject.GetTransform().SetLocalXY({100, 0});  // looks elsewhere: a point at x=100 is mid-screen
    auto& ui = uiCameraObject.AddComponent<Camera>();
    ui.SetOrthographicSize(12.8f);
    ui.SetDepth(1);
    ui.SetCullingMask(ObjectLayers::MaskOf(kUi));
    GameObject& button = world().CreateObject("Button");
    button.SetLayer(kUi);
    button.GetTransform().SetLocalXY({100, 0});
    GameObject& hidden = world().CreateObject("Hidden");
    hidden.SetLayer(7);

    // Through the first camera the button would lie 100 * 75 = 7500 pixels right of the middle;
    // only the ui camera, which also stands at x = 100, puts it at the centre.
    std::optional<Vector2> p = ScriptPlayer::ScreenPointOf(world(), engine.GetScreen(), button);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 540, 0.01);
    EXPECT_NEAR(p->y, 960, 0.01);
    EXPECT_FALSE(ScriptPlayer::ScreenPointOf(world(), engine.GetScreen(), hidden));

    LogCapture log;
    ScriptPlayer player = Player("at 0 tap-object Hidden");
    Run(player, 0.5);
    EXPECT_TRUE(log.Contains("no camera shows 'Hidden'"));
    EXPECT_TRUE(events.empty());
}

TEST_F(ScriptPlayerTest, ADragMovesAlongItsLineAndIsNoTap) {
    ScriptPlayer player = Player("at 0 drag 100 1000 100 400 0.3");
    // The loop is written out instead of calling Run because the finger's position is read after
    // each step.
    std::vector<float> ys;
    while (engine.GetTime().GameTime() < 1.0 - 1e-9) {
        player.BeforeFrame(engine);
        engine.Step(0.1);
        for (const Finger& f : engine.GetInput().Fingers()) ys.push_back(f.screenPosition.y);
    }
    EXPECT_EQ(Names(), "down up");
    ASSERT_EQ(ys.size(), 3u) << "down for three frames";
    // 600 pixels in 0.3 s are 200 a frame: 1000, 800, 600, then the lift at 400, when the finger
    // is no longer listed.
    EXPECT_FLOAT_EQ(ys[0], 1000);
    EXPECT_NEAR(ys[1], 800, 0.01);
    EXPECT_NEAR(ys[2], 600, 0.01);
    EXPECT_NEAR(events[1].where.y, 400, 0.01) << "lifted at the end of the line";
    EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayerTest, KeysPauseAndTheClock) {
    const DateTime start = engine.Clock().Now();
    ScriptPlayer player =
        Player("at 0.2 back\nat 0.3 pause\nat 0.4 resume\nat 0.5 clock +86400\nat 0.6 clock -60");
    Run(player, 1.0);
    EXPECT_EQ(Names(), "back");
    EXPECT_NEAR(events[0].at, 0.3, 1e-9);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // The simulated clock also moved by the second of frames.
    EXPECT_NEAR(engine.Clock().Now().SecondsSince(start), 86400 - 60 + 1.0, 1e-3);
}

}  // namespace
}  // namespace pv
