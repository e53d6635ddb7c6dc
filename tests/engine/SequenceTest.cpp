/*
 * Checks how a tween timeline behaves by playing it against a hand-driven clock. The fixture holds
 * the clock, the world and the tween manager. A typical test makes objects, chains tweens and
 * callbacks onto a sequence, steps through frames of chosen length, then compares transforms,
 * callback order and handle state. A sequence is dropped by the manager's Tick once it has ended,
 * so tests that look at it afterwards go through a SequenceHandle rather than the reference they
 * built it with. Expected values are mostly plain fractions, since most tweens here are made
 * linear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/IColorTarget.hpp"
#include "engine/Log.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/TweenManager.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

// Compares axis by axis with a small tolerance, for values that come out of interpolation. Where a
// tween must land exactly on its end value, the tests mostly use EXPECT_EQ on the whole vector
// instead.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SequenceTest : public ::testing::Test {
protected:
    // BeginFrame has to come before Tick, because Tick reads the frame's time from the clock.
    // Step(1.2) is one coarse frame while Step(0.3, 4) covers the same time in four, and several
    // tests depend on that difference. Step(0.0) gives a frame in which no time passes.
    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            time.BeginFrame(seconds);
            tweens.Tick(time);
        }
    }
    GameObject& Make(const char* name, Vector3 at = {}) {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetLocalPosition(at);
        return o;
    }
    // The callback holds its own copy of the text but reaches marks through this, so marks from
    // different sequences end up in one list in the order they fired.
    std::function<void()> Mark(std::string what) {
        return [this, what] { marks.push_back(what); };
    }
    static Vector3 X(float x) { return Vector3(x, 0, 0); }
    // Takes away the easing, so that half the time means half the way and expected values can be
    // worked out by hand.
    static Tween Linear(Tween t) { return std::move(t).SetEase(Ease::Linear); }

    Time time;
    // Members are destroyed in reverse order, so tweens goes before world and sequences are
    // dropped while the objects they move still exist.
    World world;
    TweenManager tweens;
    std::vector<std::string> marks;
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnOneTimeline) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    Sequence& s = tweens.CreateSequence();
    // Append puts a tween at the current end, Join starts it together with the one before, and
    // Insert takes an absolute time. The moves run 0 to 1 s and 1 to 2 s, the scale 0 to 1 s and
    // the rotation 0.5 to 1.5 s, so the total is 2 s.
    s.Append(Linear(MoveTo(a, X(10), 1)))
        .Join(Linear(ScaleTo(a, 2.0f, 1)))
        .Append(Linear(MoveTo(a, Vector3(10, 10, 0), 1)))
        .Insert(0.5f, Linear(RotateTo(b, 90, 1)));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    // The handle can still be asked about the sequence after Tick has dropped it, when s may no
    // longer be used.
    SequenceHandle h = s;

    Step(0.5);
    ExpectNear(a.GetTransform().Position(), X(5));
    EXPECT_NEAR(a.GetTransform().LocalScale().x, 1.5f, 1e-5f);
    // The rotation starts at exactly 0.5 s, so at this moment it has made no progress yet.
    EXPECT_FLOAT_EQ(b.GetTransform().Rotation(), 0.0f);
    Step(0.5);
    ExpectNear(a.GetTransform().Position(), X(10));
    // At 1.0 s the rotation has had 0.5 of its 1 s: 90 * 0.5 = 45.
    EXPECT_NEAR(b.GetTransform().Rotation(), 45.0f, 1e-4f);
    Step(0.5);
    ExpectNear(a.GetTransform().Position(), Vector3(10, 5, 0));
    EXPECT_EQ(b.GetTransform().Rotation(), 90.0f);
    EXPECT_TRUE(h.IsActive());
    Step(0.5);
    EXPECT_EQ(a.GetTransform().Position(), Vector3(10, 10, 0));
    EXPECT_EQ(a.GetTransform().LocalScale(), Vector2(2, 2));
    // Dropped at the end of the Tick that completed it.
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.Valid());
}

TEST_F(SequenceTest, CallbacksFireOnceInTimeOrderWhateverTheFrames) {
    // 5.0 plays the whole 2 s timeline in one frame, 0.5 lands right on the callback times, and
    // 0.1, 0.3 and 1/60 spread it over many frames. The order of calls must be the same for all of
    // them.
    const double steps[] = {5.0, 0.1, 0.3, 1.0 / 60.0, 0.5};
    for (double step : steps) {
        SCOPED_TRACE("step " + std::to_string(step));
        GameObject& bird = Make("bird");
        std::vector<std::string> order;
        Vector3 seenAtMiddle;
        auto mark = [&order](std::string m) { return [&order, m] { order.push_back(m); }; };
        Sequence& s = tweens.CreateSequence();
        // The callbacks at 0.5 s and 1.5 s are added last but must fire between the others: order
        // comes from the time on the timeline, not from the order of adding.
        s.AppendCallback(mark("start"))
            .Append(Linear(MoveTo(bird, Vector3(1, 2, 0), 1)))
            .AppendCallback([&] {
                order.push_back("middle");
                seenAtMiddle = bird.GetTransform().Position();
            })
            .Append(Linear(MoveTo(bird, Vector3(3, -1, 0), 1)))
            .InsertCallback(0.5f, mark("half"))
            .InsertCallback(1.5f, mark("one and a half"))
            .OnComplete(mark("complete"))
            .OnKill(mark("kill"));
        SequenceHandle h = s;
        // The cap turns a sequence that fails to end into a failed check instead of a hung test.
        // The finest step, 1/60 s, needs only about 120 frames.
        for (int i = 0; i < 1000 && h.IsActive(); ++i) Step(step);
        EXPECT_EQ(order, (std::vector<std::string>{"start", "half", "middle", "one and a half", "complete",
                                                   "kill"}));
        // The second move starts where the first ended, even when one frame covers both.
        EXPECT_EQ(seenAtMiddle, Vector3(1, 2, 0));
        EXPECT_EQ(bird.GetTransform().Position(), Vector3(3, -1, 0));
    }
}

TEST_F(SequenceTest, CoarseFramesCarryRemaindersToTheExactEnd) {
    const Vector3 ends[] = {{1.1f, 0.3f, 0}, {2.7f, -1.9f, 0.5f}, {3.3f, 4.4f, 0}};
    const double steps[] = {0.3, 0.1, 1.0 / 60.0, 0.7, 2.5, 0.25};
    for (double step : steps) {
        SCOPED_TRACE("step " + std::to_string(step));
        // A fresh clock and manager for this step size make game time start from zero, so
        // completedAt can be compared with frames times step.
        Time t;
        TweenManager m;
        GameObject& bird = Make("bird");
        // A negative value stands for not completed yet and keeps the loop below going.
        double completedAt = -1;
        int frames = 0;
        Sequence& s = m.CreateSequence();
        for (Vector3 end : ends) s.Append(Linear(MoveTo(bird, end, 1)));
        s.OnComplete([&] { completedAt = t.GameTime(); });
        while (completedAt < 0 && frames < 1000) {
            t.BeginFrame(step);
            m.Tick(t);
            ++frames;
        }
        // The first frame at or past 3 s, counted in whole nanoseconds as the clock counts.
        const int64_t stepNanos = Time::ToNanos(step);
        // Division rounded up. For 0.7 s it gives 5 frames, ending at 3.5 s; for 2.5 s it gives 2.
        // Whole nanoseconds matter for 1/60 s: a step of 16666667 ns needs 180 frames to reach 3
        // s, but 16666666 ns needs 181.
        const int64_t expectedFrames = (3 * Time::kNanosPerSecond + stepNanos - 1) / stepNanos;
        EXPECT_EQ(frames, expectedFrames);
        // The callback sees the clock at the end of the frame that completed the sequence, not the
        // 3 s mark itself: with 0.7 s steps it reads 3.5.
        EXPECT_DOUBLE_EQ(completedAt,
                         static_cast<double>(expectedFrames * stepNanos) / Time::kNanosPerSecond);
        EXPECT_EQ(bird.GetTransform().Position(), ends[2]);
    }

    // Mid-way, a frame that crosses from one move into the next lands inside the second.
    GameObject& bird = Make("bird2");
    // The second move runs from 1 to 3, so 0.2 s into it the bird stands at 1 + 2 * 0.2 = 1.4.
    tweens.CreateSequence().Append(Linear(MoveTo(bird, X(1), 1))).Append(Linear(MoveTo(bird, X(3), 1)));
    Step(0.3, 4);  // 1.2 s: 0.2 s into the second move
    ExpectNear(bird.GetTransform().Position(), X(1.4f));
}

TEST_F(SequenceTest, TimeScaleChangedMidFlightCountsFromThatMoment) {
    GameObject& bird = Make("bird");
    double landedAt = -1;
    Sequence& s = tweens.CreateSequence();
    s.Append(Linear(MoveTo(bird, X(1), 1))).OnComplete([&] { landedAt = time.GameTime(); });
    SequenceHandle flight = s;
    Step(0.05, 10);
    ExpectNear(bird.GetTransform().Position(), X(0.5f));
    // The new scale applies only to time still to come. If the 0.5 s already played were scaled as
    // well, the bird would jump to the end at once.
    flight.SetTimeScale(2);
    // What was played stays played: half the way, then the other half at double speed.
    Step(0.05);
    // One 0.05 s frame at double speed plays 0.1 s of the timeline: 0.5 + 0.1 = 0.6.
    ExpectNear(bird.GetTransform().Position(), X(0.6f));
    Step(0.05, 4);
    // The remaining half takes 0.25 s at double speed, so the landing comes at 0.5 + 0.25 = 0.75
    // s.
    EXPECT_DOUBLE_EQ(landedAt, 0.75);
    EXPECT_EQ(bird.GetTransform().Position(), X(1));

    // Scale 0 holds it; a negative scale is refused as 0 with a log line.
    LogCapture log;
    GameObject& other = Make("other");
    Sequence& held = tweens.CreateSequence().Append(Linear(MoveTo(other, X(1), 1))).SetTimeScale(-3);
    EXPECT_TRUE(log.Contains("negative"));
    Step(0.5, 4);
    EXPECT_EQ(other.GetTransform().Position(), X(0));
    // The sequence held at scale 0 has not ended, so the reference is still good. Two frames of
    // 0.5 s at half speed play 0.5 s of the move.
    held.SetTimeScale(0.5f);
    Step(0.5, 2);
    ExpectNear(other.GetTransform().Position(), X(0.5f));
}

TEST_F(SequenceTest, RealTimeSequencesIgnoreTheGameTimeScale) {
    GameObject& window = Make("window");
    GameObject& bird = Make("bird");
    tweens.CreateSequence().Append(Linear(ScaleTo(window, 0.0f, 0.3f))).SetUpdate(TimeKind::Real);
    tweens.CreateSequence().Append(Linear(MoveTo(bird, X(1), 0.3f)));
    // Stops game time only. The 0.3 s stepped below still count for the window's sequence, which
    // finishes and is dropped, while the bird's sequence stays at its start and is the one left in
    // Count.
    time.SetTimeScale(0);
    Step(0.1, 3);
    EXPECT_EQ(window.GetTransform().LocalScale(), Vector2(0, 0));
    EXPECT_EQ(bird.GetTransform().Position(), X(0));
    EXPECT_EQ(tweens.Count(), 1u);
}

TEST_F(SequenceTest, LoopsRestartReverseOrBuildOn) {
    struct Case {
        LoopType type;
        float at[4];         // x at 0.5, 1.5, 2.5 and the end (3 s)
        int earlyCallbacks;  // a callback at 0.25
        int endCallbacks;    // a callback at the end of the pass (a turning point for yoyo)
    };
    // Incremental passes start where the last one ended, 0 to 2, 2 to 4 and 4 to 6, hence 1, 3, 5
    // and 6. With Yoyo the callback at 0.25 s is crossed in both directions, at 0.25, 1.75 and
    // 2.25 s, so it fires three times. Its end callback sits on the turning point at 1 s, which
    // counts once for both passes, and fires again at 3 s: two in all.
    const Case cases[] = {
        {LoopType::Restart, {1, 1, 1, 2}, 3, 3},
        {LoopType::Yoyo, {1, 1, 1, 2}, 3, 2},
        {LoopType::Incremental, {1, 3, 5, 6}, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("loop type " + std::to_string(static_cast<int>(c.type)));
        GameObject& o = Make("o");
        int early = 0, end = 0, completed = 0, loopsAtEnd = 0;
        float elapsedAtEnd = 0;
        Sequence& s = tweens.CreateSequence();
        s.Append(Linear(MoveTo(o, X(2), 1)))
            .InsertCallback(0.25f, [&] { ++early; })
            .AppendCallback([&] { ++end; })
            .SetLoops(3, c.type)
            .OnComplete([&] {
                ++completed;
                // Read inside the callback, while the sequence still exists. After the Tick that
                // completes it, s must not be touched.
                loopsAtEnd = s.CompletedLoops();
                elapsedAtEnd = s.Elapsed();
            });
        // The steps add up to 2 + 4 + 4 + 2 = 12 frames of 0.25 s, which stop at 0.5, 1.5, 2.5 and
        // 3 s, the moments listed in the at column.
        Step(0.25, 2);
        ExpectNear(o.GetTransform().Position(), X(c.at[0]));
        Step(0.25, 4);
        ExpectNear(o.GetTransform().Position(), X(c.at[1]));
        Step(0.25, 4);
        ExpectNear(o.GetTransform().Position(), X(c.at[2]));
        Step(0.25, 2);
        EXPECT_EQ(o.GetTransform().Position(), X(c.at[3]));
        EXPECT_EQ(early, c.earlyCallbacks);
        EXPECT_EQ(end, c.endCallbacks);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(loopsAtEnd, 3);
        EXPECT_FLOAT_EQ(elapsedAtEnd, 3.0f);
    }
}

TEST_F(SequenceTest, RestartGoesBackToTheStartOfEveryTween) {
    // Starting at 5 rather than 0 shows that a restart returns to the place where the tween began,
    // not to the origin.
    GameObject& o = Make("o", X(5));
    tweens.CreateSequence()
        .Append(Linear(MoveTo(o, X(6), 1)))
        .Append(Linear(ScaleTo(o, 3.0f, 1)))
        .SetLoops(2, LoopType::Restart);
    Step(2.0);
    Step(0.5);  // half into the second pass: moved back, scale back to its start
    ExpectNear(o.GetTransform().Position(), X(5.5f));
    // The scale tween has not begun again in this pass, yet its effect must already be undone.
    // Rewinding only the running tween would leave the scale at 3.
    EXPECT_EQ(o.GetTransform().LocalScale(), Vector2(1, 1));
}

TEST_F(SequenceTest, EndlessLoopsKeepTheirPhaseThroughAHugeFrame) {
    GameObject& propeller = Make("propeller");
    GameObject& airship = Make("airship");
    // A loop count of -1 means endless. Since this sequence does not end, the spin reference stays
    // usable to the end of the test.
    Sequence& spin = tweens.CreateSequence().Append(Linear(RotateBy(propeller, 360, 3))).SetLoops(-1);
    tweens.CreateSequence().Append(Linear(RotateTo(airship, 15, 1.5f))).SetLoops(-1, LoopType::Yoyo);
    Step(0.5);
    Step(0.25 + 3000.0);  // 1000 whole turns and a quarter
    // 3000.75 s have been played in turns of 3 s, which makes 1000.25 turns, and a quarter turn is
    // 90 degrees.
    EXPECT_NEAR(propeller.GetTransform().Rotation(), 90.0f, 1e-3f);
    EXPECT_EQ(spin.CompletedLoops(), 1000);
    // 0.75 + 1501.5 - 1.5 * 1001 passes: 0.3 s into a pass going back.
    Step(0.3 + 1.5 * 1001 - 0.75);
    // In all 4501.8 s have been played, or 3001.2 passes of 1.5 s. Counted from zero, pass 3001 is
    // odd and so runs back from 15: 15 * (1 - 0.2) = 12.
    EXPECT_NEAR(airship.GetTransform().Rotation(), 12.0f, 1e-3f);
    EXPECT_TRUE(spin.IsPlaying());
    EXPECT_TRUE(std::isinf(spin.Duration()));
}

TEST_F(SequenceTest, TweenEasesShapeTheWayButNotTheEnd) {
    GameObject& window = Make("window");
    GameObject& plain = Make("plain");
    tweens.CreateSequence().Append(MoveTo(window, X(1), 1).SetEase(Ease::OutBack));
    tweens.CreateSequence().Append(MoveTo(plain, X(1), 1));  // the default ease
    Step(0.7);
    // OutBack overshoots its target before settling, so at 0.7 s the window must be beyond 1.
    // Clamping progress to the 0 to 1 range would lose this.
    EXPECT_GT(window.GetTransform().Position().x, 1.0f);
    EXPECT_NEAR(plain.GetTransform().Position().x, EaseValue(kDefaultEase, 0.7f), 1e-5f);
    Step(0.3);
    EXPECT_EQ(window.GetTransform().Position(), X(1));
    EXPECT_EQ(plain.GetTransform().Position(), X(1));

    // An eased timeline moves every tween on it along the curve.
    GameObject& o = Make("o");
    tweens.CreateSequence().Append(Linear(MoveTo(o, X(1), 1))).SetEase(Ease::InQuad);
    Step(0.5);
    // The sequence's ease bends the timeline's own time: InQuad turns 0.5 into 0.25, and the
    // linear move then stands at a quarter of its way.
    ExpectNear(o.GetTransform().Position(), X(0.25f));
    Step(0.5);
    EXPECT_EQ(o.GetTransform().Position(), X(1));
}

TEST_F(SequenceTest, KillStopsWhereItStandsAndCompleteJumpsToTheEnd) {
    enum class How { Kill, KillComplete, Complete };
    struct Case {
        How how;
        float x;
        int completes;
    };
    // Killed at 0.5 s, the object stays at 0.5. Kill(true) and Complete play out the rest at once:
    // both moves end at 2, and the callback between them fires as well as the completion.
    const Case cases[] = {{How::Kill, 0.5f, 0}, {How::KillComplete, 2.0f, 1}, {How::Complete, 2.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        GameObject& o = Make("o");
        int completes = 0, kills = 0, callbacks = 0;
        Sequence& s = tweens.CreateSequence();
        s.Append(Linear(MoveTo(o, X(1), 1)))
            .AppendCallback([&] { ++callbacks; })
            .Append(Linear(MoveTo(o, X(2), 1)))
            .OnComplete([&] { ++completes; })
            .OnKill([&] { ++kills; });
        SequenceHandle h = s;
        Step(0.5);
        if (c.how == How::Kill) h.Kill();
        if (c.how == How::KillComplete) h.Kill(true);
        if (c.how == How::Complete) h->Complete();
        EXPECT_FALSE(h.IsActive());
        // Checked before any further Tick: an ended sequence stops counting at once, even though
        // it is dropped only later.
        EXPECT_EQ(tweens.Count(), 0u);
        // Three more seconds show that an ended sequence moves nothing and fires nothing again.
        Step(1.0, 3);
        ExpectNear(o.GetTransform().Position(), X(c.x));
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(callbacks, c.completes);
        EXPECT_EQ(kills, 1);
        // Dropped at the Tick after it ended; the handle knows.
        EXPECT_FALSE(h.Valid());
        // The shortcut must also be callable on a handle that has gone null.
        h.Kill();
    }
}

TEST_F(SequenceTest, KillByIdAndByTargetEndOnlyTheirOwn) {
    GameObject& coins = Make("coins");
    GameObject& bolts = Make("bolts");
    GameObject& bird = Make("bird");
    auto shake = [&](GameObject& button) {
        // Ends the running shake with the same id, whichever button it belongs to, so at most one
        // plays. It is a plain kill without completing, so the first button stays where it was.
        tweens.KillById("InsufficientFundsAnimation");
        tweens.CreateSequence()
            .SetId("InsufficientFundsAnimation")
            .Append(MoveXTo(button, -0.4f, 0.05f, Space::Local))
            .Append(MoveXTo(button, 0.4f, 0.1f, Space::Local))
            .Append(MoveXTo(button, 0.0f, 0.05f, Space::Local));
    };
    Sequence& walk = tweens.CreateSequence().Append(Linear(MoveTo(bird, X(5), 1)));
    shake(coins);
    Step(0.1);
    const float coinsX = coins.GetTransform().LocalPosition().x;
    shake(bolts);
    Step(0.1);
    EXPECT_EQ(coins.GetTransform().LocalPosition().x, coinsX);  // stopped mid-shake
    EXPECT_TRUE(tweens.IsTweening("InsufficientFundsAnimation"));
    EXPECT_TRUE(tweens.IsTweening(bolts));
    EXPECT_FALSE(tweens.IsTweening(coins));
    // The bird's walk and the shake of bolts; the killed shake of coins no longer counts.
    EXPECT_EQ(tweens.Count(), 2u);

    EXPECT_EQ(tweens.KillTarget(bird), 1);
    // Reading walk here is fine because no Tick has run since the kill, so the sequence has ended
    // but is not dropped yet.
    EXPECT_FALSE(walk.IsActive());
    EXPECT_EQ(tweens.KillById("no such id"), 0);
    Step(0.1);
    // The shake lasts 0.05 + 0.1 + 0.05 = 0.2 s, and bolts has now had two frames of 0.1 s,
    // untouched by the kills in between.
    EXPECT_EQ(bolts.GetTransform().LocalPosition().x, 0.0f);
    EXPECT_EQ(tweens.Count(), 0u);
}

// Moves its own object; records every call it gets.
class Walker : public Component {
public:
    // Has to be set before Called runs, which uses it without a check.
    std::vector<std::string>* calls = nullptr;
    void Called(const std::string& what) { calls->push_back(GetGameObject().Name() + " " + what); }
};

TEST_F(SequenceTest, DestroyedTargetKillsTheSequenceWithoutCallingIntoIt) {
    std::vector<std::string> calls;
    GameObject& school = Make("school");
    Walker& owner = school.AddComponent<Walker>();
    owner.calls = &calls;
    GameObject& bird = Make("bird");
    Walker& walker = bird.AddComponent<Walker>();
    walker.calls = &calls;

    // Owned by the school: the school hears of the kill, nothing reaches the bird.
    Sequence& s = tweens.CreateSequence(owner.Life());
    // The step and completion callbacks hold a reference to a component of the bird, which dangles
    // once the bird is gone, so they must not run after that. OnKill refers only to the owner,
    // whose lifetime guards the sequence.
    s.Append(Linear(MoveTo(bird, X(1), 1)))
        .AppendCallback([&walker] { walker.Called("arrived"); })
        .Append(Linear(MoveTo(bird, X(2), 1)))
        .OnComplete([&walker] { walker.Called("complete"); })
        .OnKill([&owner] { owner.Called("kill"); });
    // Owned by the bird itself: it dies with the bird, silently.
    tweens.CreateSequence(walker.Life())
        .Append(Linear(ScaleTo(bird, 2.0f, 1)))
        .OnComplete([&walker] { walker.Called("scaled"); })
        .OnKill([&walker] { walker.Called("scale killed"); });
    Step(0.5);
    world.Destroy(bird);
    Step(0.25);  // the object is still there until the end of the frame
    // Here the bird really goes and its lifetimes end. Only 0.75 s have been played, so neither
    // the arrival nor the finished scale, both due at 1 s, has been reported.
    world.FlushDestroyed();
    Step(1.0, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"school kill"}));
    EXPECT_EQ(tweens.Count(), 0u);
}

// Holds its own Lifetime, so freeing the sprite also ends the life that a fade watches through
// ColorLife.
struct FakeSprite : IColorTarget {
    float alpha = 1.0f;
    Lifetime life;
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    LifetimeRef ColorLife() const override { return life.Ref(); }
};

// Hands out the component's own life instead of a separate one, which ties a fade on it to the
// game object.
struct FakeRenderer : Component, IColorTarget {
    float alpha = 1.0f;
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    LifetimeRef ColorLife() const override { return Life(); }
};

TEST_F(SequenceTest, FadesAndValuesStopWhenTheirTargetGoes) {
    auto backdrop = std::make_unique<FakeSprite>();
    backdrop->alpha = 0.0f;
    bool faded = false;
    tweens.CreateSequence().Append(Linear(FadeTo(*backdrop, 0.8f, 0.3f))).OnComplete([&] { faded = true; });
    Step(0.15);
    EXPECT_NEAR(backdrop->alpha, 0.4f, 1e-5f);
    Step(0.15);
    EXPECT_EQ(backdrop->alpha, 0.8f);
    EXPECT_TRUE(faded);

    int kills = 0;
    tweens.CreateSequence().Append(FadeTo(*backdrop, 0.0f, 1)).OnKill([&] { ++kills; });
    Step(0.1);
    backdrop.reset();  // a freed sprite is never written to again
    Step(0.1, 3);
    // The sequence has no owner of its own, so losing its target ends it but its OnKill still
    // runs, once.
    EXPECT_EQ(kills, 1);

    // A renderer's fade belongs to its object.
    GameObject& card = Make("card");
    FakeRenderer& sprite = card.AddComponent<FakeRenderer>();
    // Play starts a single tween without building a sequence by hand. The manager still finds it
    // by the object that carries the renderer.
    tweens.Play(Linear(FadeTo(sprite, 0.0f, 1)));
    Step(0.5);
    EXPECT_TRUE(tweens.IsTweening(card));
    EXPECT_EQ(tweens.KillTarget(card), 1);
    Step(0.5);
    EXPECT_NEAR(sprite.alpha, 0.5f, 1e-5f);

    // The progress bar of a bus ride: a linear value with a setter.
    auto bar = std::make_unique<Lifetime>();
    std::vector<float> progress;
    tweens.Play(Linear(ValueTo(
        0, 1, 2, [&](float v) { progress.push_back(v); }, bar->Ref())));
    Step(0.5, 4);
    // Four frames of 0.5 s over 2 s give exactly four values: the setter runs once for a Tick,
    // with no extra call for the starting value.
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    tweens.Play(ValueTo(
        0, 1, 2, [&](float v) { progress.push_back(v); }, bar->Ref()));
    Step(0.5);
    bar.reset();
    Step(0.5, 4);
    // Four values from the first tween and one from the second, whose setter must go quiet once
    // its lifetime has ended.
    EXPECT_EQ(progress.size(), 5u);
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(SequenceTest, SequencesStartedInCallbacksPlayTheRestOfTheFrame) {
    GameObject& bird = Make("bird");
    double secondDone = -1;
    // The first walk ends at 1.0 s, inside the frame that runs to 1.2 s. The sequence made in its
    // callback must receive the 0.2 s left over, or chained walks would lose time at each link.
    tweens.CreateSequence().Append(Linear(MoveTo(bird, X(1), 1))).OnComplete([&] {
        tweens.CreateSequence().Append(Linear(MoveTo(bird, X(2), 1))).OnComplete([&] {
            secondDone = time.GameTime();
        });
    });
    Step(0.3, 4);  // 1.2 s: the second walk has had its 0.2 s
    ExpectNear(bird.GetTransform().Position(), X(1.2f));
    Step(0.3, 3);
    // The second walk is due at 2.0 s, but the seventh frame of 0.3 s is the first to reach that,
    // and its clock reads 2.1.
    EXPECT_DOUBLE_EQ(secondDone, 2.1);
    EXPECT_EQ(bird.GetTransform().Position(), X(2));

    // A chain that never takes time cannot hang a frame; it goes on a few links per Tick.
    int links = 0;
    // An empty sequence completes at once and its callback makes the next, so without a limit a
    // single Tick would follow this chain for good.
    std::function<void()> link = [&] {
        ++links;
        tweens.CreateSequence().OnComplete(link);
    };
    tweens.CreateSequence().AppendInterval(0.05f).OnComplete(link);
    Step(0.1);
    const int perTick = links;
    EXPECT_GT(perTick, 0);
    EXPECT_LT(perTick, 20);
    Step(0.1);
    EXPECT_GT(links, perTick);
    // A link makes exactly one successor, so one sequence is left waiting for the next Tick.
    EXPECT_EQ(tweens.Count(), 1u);
}

TEST_F(SequenceTest, CallbacksMayKillExtendOrCompleteTheirOwnSequence) {
    GameObject& o = Make("o");
    int kills = 0;
    Sequence& killed = tweens.CreateSequence();
    killed.Append(Linear(MoveTo(o, X(1), 1)))
        .AppendCallback([&killed] { killed.Kill(); })
        .Append(Linear(MoveTo(o, X(9), 1)))
        .OnKill([&] { ++kills; });
    // One frame spans the whole sequence. The kill at 1 s must also throw away the rest of that
    // frame, or the object would go on towards 9.
    Step(3.0);
    EXPECT_EQ(o.GetTransform().Position(), X(1));
    EXPECT_EQ(kills, 1);

    GameObject& p = Make("p");
    Sequence& grown = tweens.CreateSequence();
    // The callback sits at the very end of the sequence, so the new length has to be taken into
    // account before the sequence is judged complete. At 1.5 s the added move is half way from 1
    // to 3, at 2.
    grown.Append(Linear(MoveTo(p, X(1), 1))).AppendCallback([&] {
        grown.Append(Linear(MoveTo(p, X(3), 1)));
    });
    SequenceHandle growing = grown;
    Step(1.5);
    ExpectNear(p.GetTransform().Position(), X(2));
    EXPECT_TRUE(growing.IsActive());
    Step(0.5);
    EXPECT_EQ(p.GetTransform().Position(), X(3));
    EXPECT_FALSE(growing.IsActive());

    GameObject& q = Make("q");
    bool done = false;
    Sequence& hurried = tweens.CreateSequence();
    // Complete must also end an endless sequence. It goes to the end of a pass, x = 4, although it
    // is called from a callback in the middle of the first move.
    hurried.Append(Linear(MoveTo(q, X(1), 1)))
        .InsertCallback(0.5f, [&] { hurried.Complete(); })
        .Append(Linear(MoveTo(q, X(4), 1)))
        .SetLoops(-1)
        .OnComplete([&] { done = true; });
    Step(0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(q.GetTransform().Position(), X(4));
}

TEST_F(SequenceTest, PausePrependAndThePlayedTime) {
    GameObject& o = Make("o");
    Sequence& s = tweens.CreateSequence();
    // PrependInterval pushes back what is already there, so the move runs from 0.5 to 1.5 s. One
    // pass is 1.5 s, which Duration(false) returns; Duration() counts both loops.
    s.Append(Linear(MoveTo(o, X(1), 1))).PrependInterval(0.5f).SetLoops(2);
    EXPECT_FLOAT_EQ(s.Duration(false), 1.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    Step(0.5);
    EXPECT_EQ(o.GetTransform().Position(), X(0));
    Step(0.5);
    ExpectNear(o.GetTransform().Position(), X(0.5f));
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    Step(1.0, 5);
    ExpectNear(o.GetTransform().Position(), X(0.5f));
    // The five paused seconds add nothing to the played time.
    EXPECT_FLOAT_EQ(s.Elapsed(), 1.0f);
    s.Play();
    Step(1.0);
    EXPECT_FLOAT_EQ(s.Elapsed(), 2.0f);
    // Without loops, Elapsed counts from the start of the current pass: 2.0 - 1.5 = 0.5.
    EXPECT_FLOAT_EQ(s.Elapsed(false), 0.5f);
    EXPECT_EQ(s.CompletedLoops(), 1);
}

TEST_F(SequenceTest, OneAxisMovesLeaveTheOthersFree) {
    GameObject& parent = Make("parent", Vector3(10, 0, 0));
    GameObject& bus = world.CreateObject("bus", &parent);
    bus.GetTransform().SetLocalPosition(Vector3(0, 5, 3));
    // Both tweens write the same position in the same frames, one in world space and one in local
    // space. If either wrote back a whole remembered vector, it would undo the other's axis.
    tweens.CreateSequence()
        .Append(Linear(MoveXTo(bus, 14, 1)))
        .Join(Linear(MoveYTo(bus, 3, 2, Space::Local)));
    Step(1.0);
    // World x 14 is local 4; y is half way; depth untouched.
    ExpectNear(bus.GetTransform().LocalPosition(), Vector3(4, 4, 3));
    Step(1.0);
    ExpectNear(bus.GetTransform().LocalPosition(), Vector3(4, 3, 3));

    GameObject& o = Make("o", Vector3(1, 1, 0));
    // Moves and turns are relative to where the object stands: (1, 1, 0) + (2, -1, 0) = (3, 0, 0).
    // The two tweens are played separately and run side by side.
    tweens.Play(Linear(MoveBy(o, Vector3(2, -1, 0), 1)));
    tweens.Play(Linear(RotateBy(o, -90, 1, Space::Local)));
    Step(1.0);
    EXPECT_EQ(o.GetTransform().Position(), Vector3(3, 0, 0));
    EXPECT_EQ(o.GetTransform().LocalRotation(), -90.0f);
}

TEST_F(SequenceTest, EmptyOrOwnerlessSequencesEndAtOnce) {
    bool completed = false;
    tweens.CreateSequence().OnComplete([&] { completed = true; });
    // A frame of no length is enough, because a sequence without steps has nothing to wait for.
    Step(0.0);
    EXPECT_TRUE(completed);

    auto owner = std::make_unique<Lifetime>();
    LifetimeRef ref = owner->Ref();
    owner.reset();
    bool called = false;
    // Creating a sequence for an owner that is already gone still returns one that can be chained
    // on, but it has ended from the start and its completion is not called.
    Sequence& orphan = tweens.CreateSequence(ref).OnComplete([&] { called = true; });
    EXPECT_FALSE(orphan.IsActive());
    Step(0.1);
    EXPECT_FALSE(called);

    LogCapture log;
    GameObject& o = Make("o");
    // A duration that is not a number is logged and handled like zero, so the move lands on its
    // target in the next frame even though no time passes.
    tweens.Play(MoveTo(o, X(1), std::nanf("")));
    EXPECT_TRUE(log.Contains("[Tween] Duration"));
    Step(0.0);
    EXPECT_EQ(o.GetTransform().Position(), X(1));
    EXPECT_EQ(tweens.Count(), 0u);
}

// An ended sequence's memory is made into the next one: nothing of the old one may reach the new.
TEST_F(SequenceTest, ASequenceMadeInAnEndedOnesPlaceStartsBlank) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    // Counts who still holds the OnKill callback: the lambda's copy keeps the count above one
    // until the callback itself is destroyed.
    auto held = std::make_shared<int>(0);
    Sequence& old = tweens.CreateSequence();
    // Changes settings away from their defaults, so that anything carried over into the next
    // sequence would show in the checks below.
    old.Append(Linear(MoveTo(a, X(10), 1)))
        .AppendCallback(Mark("old callback"))
        .SetLoops(3, LoopType::Yoyo)
        .SetTimeScale(4)
        .SetId("old")
        .OnComplete(Mark("old complete"))
        .OnKill([this, held] { marks.push_back("old kill"); });
    old.Pause();
    SequenceHandle oldHandle = old;
    old.Kill();
    // OnKill runs inside Kill itself, before any Tick.
    EXPECT_EQ(marks, (std::vector<std::string>{"old kill"}));
    Step(0.1);
    EXPECT_FALSE(oldHandle.Valid());
    EXPECT_EQ(held.use_count(), 1) << "the ended sequence's callbacks are let go with it";

    Sequence& next = tweens.CreateSequence();
    // Only the addresses are compared. ASSERT stops the test here if they differ, since the checks
    // below would then prove nothing about reused memory.
    ASSERT_EQ(&next, &old) << "the test needs the memory to be made again";
    next.Append(Linear(MoveTo(b, X(2), 1))).OnComplete(Mark("new complete"));
    EXPECT_EQ(next.Id(), "");
    EXPECT_EQ(next.TimeScale(), 1.0f);
    EXPECT_TRUE(next.IsPlaying());
    EXPECT_FLOAT_EQ(next.Duration(), 1.0f);
    // The old handle stays null and its shortcuts leave the new sequence alone.
    oldHandle.Kill(true);
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(tweens.IsTweening("old"));
    EXPECT_FALSE(tweens.IsTweening(a));

    Step(0.5);
    // A time scale of 4 left over from the old sequence would already have finished this move, and
    // a leftover tween would have moved a.
    EXPECT_EQ(b.GetTransform().Position(), X(1));
    EXPECT_EQ(a.GetTransform().Position(), X(0));
    Step(0.5);
    EXPECT_EQ(b.GetTransform().Position(), X(2));
    EXPECT_EQ(marks, (std::vector<std::string>{"old kill", "new complete"}));
}

}  // namespace
}  // namespace pv
