/*
 * Checks the shared progress bar logic apart from the ring that draws it. A recording subclass
 * stores the values the base class hands down, which shows clamping, visibility and tween timing
 * without any picture. The ring tests then follow the same values into a sprite mask's cut-off,
 * and follow pulses through the object's scale and background sprite. Time moves only when a test
 * steps the engine, so the expected numbers come straight from elapsed seconds over duration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Sequence.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/SpriteRenderer.hpp"
#include "game/interface/hud/CircularProgressBar.hpp"

namespace pv {
namespace {

// Stands at the end of the path from Set or a tween to the drawing: values holds what arrives at
// SetValue, after the base class has clamped it.
class RecordingBar : public ProgressBar {
public:
    std::vector<float> values;

protected:
    void SetValue(float progress) override { values.push_back(progress); }
};

class ProgressBarTest : public ::testing::Test {
protected:
    // The starting visibility is chosen by the caller, so a test can tell a bar that was shown or
    // hidden by the call from one that was merely left alone.
    RecordingBar& MakeBar(bool alwaysVisible, bool startShown) {
        GameObject& view = engine.GetWorld().CreateObject("Bar");
        view.SetActive(startShown);
        RecordingBar& bar = view.AddComponent<RecordingBar>();
        bar.alwaysVisible = alwaysVisible;
        return bar;
    }

    // A ring as the level makes it: the mask and the background below the bar's object.
    CircularProgressBar& MakeRing() {
        World& world = engine.GetWorld();
        GameObject& root = world.CreateObject("Ring");
        CircularProgressBar& ring = root.AddComponent<CircularProgressBar>();
        mask = &world.CreateObject("Circle", &root).AddComponent<SpriteMask>();
        background = &world.CreateObject("Background", &root).AddComponent<SpriteRenderer>();
        background->SetSprite("back.svg");
        ring.circle = Handle<SpriteMask>(mask);
        ring.circleRenderer = Handle<SpriteRenderer>(background);
        ring.regularBackground = "back.svg";
        ring.boostBackground = "boost.svg";
        return ring;
    }

    void Step(double seconds) { engine.Step(seconds); }
    static float Scale(const Component& c) { return c.GetGameObject().GetTransform().LocalScale().x; }
    static bool Shown(const Component& c) { return c.GetGameObject().ActiveSelf(); }

    Engine engine;
    // Both stay null until MakeRing runs, and then point at the parts of the ring made last. The
    // world owns them.
    SpriteMask* mask = nullptr;
    SpriteRenderer* background = nullptr;
};

TEST_F(ProgressBarTest, SetShowsTheViewOnlyWithProgressOrWhenAlwaysVisible) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        bool alwaysVisible;
        float progress;
        bool shown;
        // Out-of-range input is clamped before it is drawn or decides visibility: 1.5 draws 1,
        // while -0.2 and NaN draw 0 and so hide the bar.
        float drawn;
    } cases[] = {
        {false, 0.0f, false, 0.0f}, {false, 0.4f, true, 0.4f}, {true, 0.0f, true, 0.0f},
        {true, 1.0f, true, 1.0f},   {false, 1.5f, true, 1.0f}, {false, -0.2f, false, 0.0f},
        {false, nan, false, 0.0f},
    };
    for (const Case& c : cases) {
        // From the opposite state, so that both showing and hiding are seen.
        RecordingBar& bar = MakeBar(c.alwaysVisible, !c.shown);
        static_cast<IProgressBar&>(bar).SetProgress(c.progress);
        SCOPED_TRACE(::testing::Message()
                     << "alwaysVisible " << c.alwaysVisible << ", progress " << c.progress);
        EXPECT_EQ(Shown(bar), c.shown);
        // One call must draw exactly once. The exact comparison below also rejects a NaN that
        // slipped through, since NaN equals nothing.
        ASSERT_EQ(bar.values.size(), 1u);
        EXPECT_EQ(bar.values[0], c.drawn);
    }
}

TEST_F(ProgressBarTest, SetTweenRunsLinearlyToOneThenKeepsTheViewOnlyWhenAlwaysVisible) {
    for (bool always : {false, true}) {
        SCOPED_TRACE(always ? "always visible" : "shown with progress");
        RecordingBar& bar = MakeBar(always, false);
        SequenceHandle run = bar.SetTween(2.0f);
        EXPECT_FLOAT_EQ(run->Duration(), 2.0f);
        EXPECT_TRUE(Shown(bar));
        // The tween draws its start value at once, before any frame has passed.
        EXPECT_EQ(bar.values.back(), 0.0f);

        // Progress is elapsed time over duration: 0.5 / 2 = 0.25, then 1.5 / 2 = 0.75.
        Step(0.5);
        EXPECT_NEAR(bar.values.back(), 0.25f, 1e-5f);
        Step(1.0);
        EXPECT_NEAR(bar.values.back(), 0.75f, 1e-5f);
        EXPECT_TRUE(Shown(bar));
        Step(0.5);
        EXPECT_EQ(bar.values.back(), 1.0f);
        // Reaching 1 ends the run and hides the view, unless alwaysVisible keeps it.
        EXPECT_EQ(Shown(bar), always);
        EXPECT_FALSE(run.IsActive());
    }
}

TEST_F(ProgressBarTest, ASecondSetTweenStartsOverAndTheFirstNeverHidesTheBar) {
    RecordingBar& bar = MakeBar(false, false);
    bar.SetTween(1.0f);
    Step(0.5);
    bar.SetTween(1.0f);
    EXPECT_EQ(bar.values.back(), 0.0f);
    // 1.1 seconds after the first run began, but 0.6 into the second. Had the first run survived,
    // its end would have hidden the bar here.
    Step(0.6);  // past the first run's end
    EXPECT_NEAR(bar.values.back(), 0.6f, 1e-5f);
    EXPECT_TRUE(Shown(bar));
    Step(0.4);
    EXPECT_EQ(bar.values.back(), 1.0f);
    EXPECT_FALSE(Shown(bar));
}

TEST_F(ProgressBarTest, TheRingsMaskCutOffFallsAsProgressGrows) {
    CircularProgressBar& ring = MakeRing();
    IProgressBar& seam = ring;
    // The cut-off is 1 - progress, so an empty ring cuts at 1 and a full one at 0.
    for (auto [progress, cutoff] : {std::pair{0.0f, 1.0f}, {0.25f, 0.75f}, {0.9f, 0.1f}, {1.0f, 0.0f}}) {
        seam.SetProgress(progress);
        EXPECT_NEAR(mask->AlphaCutoff(), cutoff, 1e-6f) << "progress " << progress;
    }
    ring.SetTween(1.0f);
    // Starting the tween draws 0 over the full ring left by the loop, which puts the cut-off back
    // to 1 without a frame.
    EXPECT_EQ(mask->AlphaCutoff(), 1.0f);
    Step(0.5);
    EXPECT_NEAR(mask->AlphaCutoff(), 0.5f, 1e-5f);
}

TEST_F(ProgressBarTest, APulseBouncesToItsPeakAndRestsLargerWithTheRegularPicture) {
    CircularProgressBar& ring = MakeRing();
    static_cast<IProgressBar&>(ring).Pulse();
    // The boost picture appears with the call itself, before the scale has moved.
    EXPECT_EQ(background->Sprite(), "boost.svg");
    Step(0.1);
    EXPECT_NEAR(Scale(ring), 1.6f, 1e-5f);
    EXPECT_EQ(background->Sprite(), "boost.svg");
    // The pulse takes 0.2 seconds: up to 1.6 in the first half, down to 1.2 in the second. The
    // regular picture returns only at the end.
    Step(0.1);
    EXPECT_NEAR(Scale(ring), 1.2f, 1e-5f);
    EXPECT_EQ(background->Sprite(), "back.svg");
    // Nothing is left running: the ring keeps 1.2 and does not return to its original scale of 1.
    Step(1.0);
    EXPECT_NEAR(Scale(ring), 1.2f, 1e-5f);
}

TEST_F(ProgressBarTest, APulseDuringAPulseStartsOverFromWhereTheBarStands) {
    CircularProgressBar& ring = MakeRing();
    ring.Pulse();
    Step(0.05);
    const float midway = Scale(ring);
    EXPECT_GT(midway, 1.0f);
    EXPECT_LT(midway, 1.6f);
    ring.Pulse();
    Step(0.1);
    EXPECT_NEAR(Scale(ring), 1.6f, 1e-5f);  // the first would be on its way down by now
    // 0.21 seconds after the first pulse began and 0.16 into the second, which ends at 0.2.
    Step(0.06);
    // Past the first pulse's end: its picture change must not come early.
    EXPECT_EQ(background->Sprite(), "boost.svg");
    Step(0.04);
    EXPECT_NEAR(Scale(ring), 1.2f, 1e-5f);
    EXPECT_EQ(background->Sprite(), "back.svg");
}

// With circle and circleRenderer left unset there is nothing to mask or repaint, yet showing the
// view and pulsing its scale must still work.
TEST_F(ProgressBarTest, ARingWithoutItsPartsStillRunsItsView) {
    GameObject& root = engine.GetWorld().CreateObject("Bare");
    CircularProgressBar& ring = root.AddComponent<CircularProgressBar>();
    ring.Set(0.5f);
    ring.Pulse();
    Step(0.2);
    EXPECT_TRUE(Shown(ring));
    EXPECT_NEAR(Scale(ring), 1.2f, 1e-5f);
}

}  // namespace
}  // namespace pv
