#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.hpp"
#include "engine/Countdown.hpp"
#include "engine/Engine.hpp"
#include "engine/Sequence.hpp"
#include "engine/TaskAwaiters.hpp"
#include "engine/Tween.hpp"

namespace pv {
namespace {

// Frame lengths a headless run may use; none of them lands on the moments below.
const double kSteps[] = {1.0 / 60.0, 0.1, 0.25, 0.7, 1.0, 2.5};

int64_t Nanos(double seconds) { return Time::ToNanos(seconds); }

// Runs the engine in frames of `step` until `until` seconds of game time have passed.
void RunTo(Engine& engine, double until, double step) {
    while (engine.GetTime().GameTime() < until - 1e-9) engine.Step(step);
}

// What a chain started by a timer records, whatever the frames were.
struct Chain {
    std::vector<int64_t> moments;
    float flightX = 0;
};

// A timer at 0.35 starts a 1 s flight; its end starts a 0.5 s timer; that one a task that waits 0.2 s
// and then a flight of 0.3 s, whose end is the last moment. Each piece counts from the moment the one
// before ended, inside whatever frame that was.
Task Follow(Engine* engine, GameObject* bird, Chain* chain) {
    co_await Delay(0.2);
    chain->moments.push_back(engine->GetTime().MomentNanos());
    Sequence& hop = engine->Tweens().Play(MoveYTo(*bird, 1, 0.3f));
    hop.OnComplete([engine, chain] { chain->moments.push_back(engine->GetTime().MomentNanos()); });
}

Chain PlayChain(double step) {
    Engine engine(1);
    GameObject& bird = engine.GetWorld().CreateObject("Bird");
    Chain chain;
    Engine* e = &engine;
    engine.GetScheduler().After(0.35, [e, &bird, &chain] {
        chain.moments.push_back(e->GetTime().MomentNanos());
        Sequence& flight = e->Tweens().Play(MoveXTo(bird, 10, 1.0f).SetEase(Ease::Linear));
        flight.OnComplete([e, &bird, &chain] {
            chain.moments.push_back(e->GetTime().MomentNanos());
            e->GetScheduler().After(0.5, [e, &bird, &chain] {
                chain.moments.push_back(e->GetTime().MomentNanos());
                e->Tasks().Start(Follow(e, &bird, &chain));
            });
        });
    });
    RunTo(engine, 0.85, step);
    // Not every frame length stops at 0.85: read the flight where the frame left it.
    const double at = engine.GetTime().GameTime();
    chain.flightX = bird.GetTransform().Position().x - static_cast<float>(10.0 * std::min(at - 0.35, 1.0));
    RunTo(engine, 5, step);
    return chain;
}

TEST(FrameMomentTest, TimersTweensAndTasksStartedMidFrameCountFromTheirMoment) {
    const std::vector<int64_t> exact = {Nanos(0.35), Nanos(1.35), Nanos(1.85), Nanos(2.05), Nanos(2.35)};
    for (double step : kSteps) {
        SCOPED_TRACE("step " + std::to_string(step));
        const Chain chain = PlayChain(step);
        ASSERT_EQ(chain.moments.size(), exact.size());
        // Tween times are whole microseconds.
        for (size_t i = 0; i < exact.size(); ++i) EXPECT_NEAR(chain.moments[i], exact[i], 1000) << i;
        EXPECT_NEAR(chain.flightX, 0.0f, 1e-4f) << "the flight started at its timer's moment";
    }
}

// An animator started by a timer midway through a frame: its event falls at its own moment, and what
// the event starts counts from there.
TEST(FrameMomentTest, AClipStartedMidFrameFiresItsEventsAtTheirMoments) {
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip jump("jump", 1, false);
    jump.AddEvent(0.6f, "leave");
    controller->AddClip(std::move(jump));
    AnimationClip idle("idle", 1, true);
    controller->AddClip(std::move(idle));
    controller->SetDefault("idle");
    controller->BindTrigger("IsJumping", "jump");

    for (double step : kSteps) {
        SCOPED_TRACE("step " + std::to_string(step));
        Engine engine(1);
        GameObject& bird = engine.GetWorld().CreateObject("Bird");
        Animator& animator = bird.AddComponent<Animator>(controller);
        std::vector<int64_t> moments;
        Engine* e = &engine;
        animator.AddEventHandler("leave", {}, [e, &bird, &moments] {
            moments.push_back(e->GetTime().MomentNanos());
            e->Tweens().Play(MoveXTo(bird, 1, 0.5f)).OnComplete([e, &moments] {
                moments.push_back(e->GetTime().MomentNanos());
            });
        });
        engine.GetScheduler().After(0.35, [&animator] { animator.SetTrigger("IsJumping"); });
        RunTo(engine, 4, step);
        ASSERT_EQ(moments.size(), 2u);
        EXPECT_NEAR(moments[0], Nanos(0.95), 1000);
        EXPECT_NEAR(moments[1], Nanos(1.45), 1000);
    }
}

Task WaitThenRecord(Engine* engine, const bool* over, const int64_t* overAt, std::vector<int64_t>* moments) {
    co_await WaitUntil([over] { return *over; });
    moments->push_back(engine->GetTime().MomentNanos());  // seen at the start of a later frame
    co_await DelayUntil(*overAt);
    moments->push_back(engine->GetTime().MomentNanos());
    co_await Delay(0.4);
    moments->push_back(engine->GetTime().MomentNanos());
}

// A task that sees late that something ended goes on from the moment it ended.
TEST(FrameMomentTest, DelayUntilAPastMomentGoesOnFromThere) {
    for (double step : kSteps) {
        SCOPED_TRACE("step " + std::to_string(step));
        Engine engine(1);
        bool over = false;
        int64_t overAt = 0;
        std::vector<int64_t> moments;
        Engine* e = &engine;
        engine.GetScheduler().After(0.55, [e, &over, &overAt] {
            over = true;
            overAt = e->GetTime().MomentNanos();
        });
        engine.Tasks().Start(WaitThenRecord(&engine, &over, &overAt, &moments));
        RunTo(engine, 4, step);
        ASSERT_EQ(moments.size(), 3u);
        EXPECT_GT(moments[0], Nanos(0.55) - Nanos(step)) << "the frame that saw it";
        EXPECT_EQ(moments[1], Nanos(0.55));
        EXPECT_EQ(moments[2], Nanos(0.95));
    }
}

// However the frames cut it, a countdown with a boost ends at one moment: from 0.15 it counts 2 s,
// three times as fast until 0.8 (1.95 s of it), then the last 0.05 s plainly.
TEST(CountdownTest, EndsAtTheSameMomentHoweverItIsAdvanced) {
    for (double step : kSteps) {
        SCOPED_TRACE("step " + std::to_string(step));
        Countdown countdown;
        countdown.Boost(Nanos(0.8), 3);
        countdown.Start(2.0, Nanos(0.15));
        int64_t endedAt = -1;
        bool ended = false;
        for (int64_t t = 0; !ended && t < Nanos(10);) {
            t += Nanos(step);
            ended = countdown.AdvanceTo(t, endedAt);
            if (!ended && t >= Nanos(0.15)) {
                EXPECT_TRUE(countdown.Running());
            }
        }
        ASSERT_TRUE(ended);
        EXPECT_NEAR(endedAt, Nanos(0.85), 2);
        EXPECT_FALSE(countdown.Running());
        EXPECT_EQ(countdown.CountedTo(), endedAt) << "the rest of the frame is left to what follows";
        EXPECT_EQ(countdown.Left(), 0.0);
    }
}

TEST(CountdownTest, EdgeCases) {
    Countdown countdown;
    int64_t endedAt = -1;
    EXPECT_FALSE(countdown.AdvanceTo(Nanos(1), endedAt)) << "never started";

    countdown.Start(0, Nanos(2));
    EXPECT_FALSE(countdown.AdvanceTo(Nanos(1), endedAt)) << "a moment before its start counts nothing";
    ASSERT_TRUE(countdown.AdvanceTo(Nanos(3), endedAt));
    EXPECT_EQ(endedAt, Nanos(2)) << "nothing to count: over at its start";

    countdown.Start(std::nan(""), Nanos(3));
    ASSERT_TRUE(countdown.AdvanceTo(Nanos(3), endedAt));
    EXPECT_EQ(endedAt, Nanos(3));

    countdown.Start(1, Nanos(0));
    countdown.Stop();
    EXPECT_FALSE(countdown.AdvanceTo(Nanos(5), endedAt)) << "stopped";

    countdown.Start(1, Nanos(0));
    countdown.Boost(Nanos(10), 0.5);  // a slower "boost" counts as plain time
    ASSERT_TRUE(countdown.AdvanceTo(Nanos(5), endedAt));
    EXPECT_EQ(endedAt, Nanos(1));
    EXPECT_NEAR(countdown.BoostLeft(Nanos(4)), 6.0, 1e-9);
}

}  // namespace
}  // namespace pv
