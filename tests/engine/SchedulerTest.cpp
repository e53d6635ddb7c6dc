#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "engine/Scheduler.hpp"

namespace pv {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            time.BeginFrame(seconds);
            scheduler.Tick();
        }
    }
    // Records the game time of each call.
    std::function<void()> Stamp(std::vector<double>* at) {
        return [this, at] { at->push_back(time.GameTime()); };
    }
    std::function<void()> Mark(std::string name) {
        return [this, name] { order.push_back(name); };
    }

    Time time;
    Scheduler scheduler{time};
    std::vector<std::string> order;
};

TEST_F(SchedulerTest, PeriodicCallsCarryRemaindersAtAnyStep) {
    struct Case {
        double step;
        int frames;
        int expected;
    };
    // Ten accumulated seconds are ten calls, however the time is cut.
    const Case cases[] = {{0.1, 100, 10}, {0.3, 34, 10}, {1.0 / 60.0, 600, 10}, {2.5, 4, 10}, {0.7, 14, 9}};
    for (const auto& c : cases) {
        Time t;
        Scheduler s(t);
        int calls = 0;
        s.Every(1.0, [&calls] { ++calls; });
        for (int i = 0; i < c.frames; ++i) {
            t.BeginFrame(c.step);
            s.Tick();
        }
        EXPECT_EQ(calls, c.expected) << "step " << c.step;
    }
}

TEST_F(SchedulerTest, CoarseFramesCatchUpAndKeepTheRest) {
    std::vector<double> at;
    scheduler.Every(1.0, Stamp(&at));
    Step(2.5);
    EXPECT_EQ(at.size(), 2u);
    Step(0.4);
    EXPECT_EQ(at.size(), 2u);
    Step(0.1);  // 3.0 accumulated
    EXPECT_EQ(at.size(), 3u);

    // Stepped by 0.3 the calls land on the first frame past each second.
    std::vector<double> stepped;
    Time t;
    Scheduler s(t);
    s.Every(1.0, [&] { stepped.push_back(t.GameTime()); });
    for (int i = 0; i < 10; ++i) {
        t.BeginFrame(0.3);
        s.Tick();
    }
    ASSERT_EQ(stepped.size(), 3u);
    EXPECT_DOUBLE_EQ(stepped[0], 1.2);
    EXPECT_DOUBLE_EQ(stepped[1], 2.1);
    EXPECT_DOUBLE_EQ(stepped[2], 3.0);
}

TEST_F(SchedulerTest, DelayedCallsRunOnceWhenDue) {
    std::vector<double> at;
    TimerId id = scheduler.After(1.0, Stamp(&at));
    EXPECT_TRUE(scheduler.IsActive(id));
    Step(0.5);
    EXPECT_TRUE(at.empty());
    Step(0.5);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_FALSE(scheduler.IsActive(id));
    EXPECT_EQ(scheduler.Count(), 0u);
    Step(5.0);
    EXPECT_EQ(at.size(), 1u);

    // First delay of a periodic call.
    std::vector<double> periodic;
    scheduler.Every(2.0, Stamp(&periodic), TimeKind::Game, {}, {}, 0.5);
    Step(0.5);
    Step(2.0);
    EXPECT_EQ(periodic.size(), 2u);
}

TEST_F(SchedulerTest, FrozenGameTimeStopsGameCallsButNotRealOnes) {
    int game = 0, real = 0;
    scheduler.Every(1.0, [&] { ++game; });
    scheduler.Every(
        1.0, [&] { ++real; }, TimeKind::Real);
    time.SetTimeScale(0.0f);
    Step(1.0, 5);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 5);

    time.SetTimeScale(2.0f);
    Step(0.5);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 5);
}

TEST_F(SchedulerTest, SameFrameCallsRunInDueOrderThenCreationOrder) {
    scheduler.After(0.8, Mark("A 0.8"));
    scheduler.After(0.3, Mark("B 0.3"));
    scheduler.Every(0.5, Mark("C every 0.5"));
    scheduler.After(0.5, Mark("D 0.5"));
    Step(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"B 0.3", "C every 0.5", "D 0.5", "A 0.8", "C every 0.5"}));

    // Across clocks, by how far into the frame each falls: at scale 2, game 0.6 s is 30% into the frame.
    order.clear();
    time.SetTimeScale(2.0f);
    scheduler.After(0.4, Mark("real 0.4"), TimeKind::Real);
    scheduler.After(0.6, Mark("game 0.6"), TimeKind::Game);
    scheduler.After(1.0, Mark("real 1.0"), TimeKind::Real);
    Step(1.0);
    // The 0.5 periodic call falls at 25%, 50%, 75%, 100% of this frame's two game seconds.
    EXPECT_EQ(order, (std::vector<std::string>{"C every 0.5", "game 0.6", "real 0.4", "C every 0.5",
                                               "C every 0.5", "C every 0.5", "real 1.0"}));
}

TEST_F(SchedulerTest, CallbacksMayCancelScheduleAndStopTagsDuringTick) {
    // Cancelling a call due later in the same frame keeps it from running.
    TimerId victim = scheduler.After(0.6, Mark("victim"));
    scheduler.After(0.2, [&] {
        order.push_back("killer");
        scheduler.Cancel(victim);
    });
    // A periodic call that cancels itself runs once even though it is due twice in this frame.
    TimerId self = 0;
    self = scheduler.Every(0.25, [&] {
        order.push_back("self");
        scheduler.Cancel(self);
    });
    // Stopping its own tag works the same way.
    scheduler.Every(
        0.3,
        [&] {
            order.push_back("tagged");
            scheduler.StopTag("loop");
        },
        TimeKind::Game, "loop");
    // A call created during Tick never runs in that Tick, even when due at once.
    scheduler.After(0.1, [&] {
        order.push_back("parent");
        scheduler.After(0.0, Mark("child"));
    });
    Step(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "killer", "self", "tagged"}));
    EXPECT_EQ(scheduler.Count(), 1u);  // the child
    Step(0.01);
    EXPECT_EQ(order.back(), "child");
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(SchedulerTest, ChainedCallsCountFromTheirParentsDueMoment) {
    // A call that reschedules itself keeps a steady rhythm under coarse steps.
    std::vector<double> at;
    std::function<void()> again = [&] {
        at.push_back(time.GameTime());
        scheduler.After(1.0, again);
    };
    scheduler.After(1.0, again);
    Step(0.3, 10);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_DOUBLE_EQ(at[0], 1.2);
    EXPECT_DOUBLE_EQ(at[1], 2.1);
    EXPECT_DOUBLE_EQ(at[2], 3.0);

    // Across clocks there is no shared moment: a real call made by a game callback counts from now.
    std::vector<double> real;
    scheduler.After(0.1, [&] {
        scheduler.After(
            0.5, [&] { real.push_back(time.RealTime()); }, TimeKind::Real);
    });
    Step(0.3);  // 3.3
    Step(0.3);  // 3.6: not yet, 0.5 s from 3.3 is 3.8
    EXPECT_TRUE(real.empty());
    Step(0.3);
    ASSERT_EQ(real.size(), 1u);
    EXPECT_DOUBLE_EQ(real[0], 3.9);
}

TEST_F(SchedulerTest, TagsStopTheirCallsOnly) {
    int a = 0, b = 0, untagged = 0;
    scheduler.Every(
        1.0, [&] { ++a; }, TimeKind::Game, "stage_0");
    TimerId later = scheduler.After(
        3.0, [&] { ++a; }, TimeKind::Real, "stage_0");
    scheduler.Every(
        1.0, [&] { ++b; }, TimeKind::Game, "stage_1");
    scheduler.Every(1.0, [&] { ++untagged; });
    Step(1.0);
    scheduler.StopTag("stage_0");
    scheduler.StopTag("");  // stops nothing, least of all the untagged call
    scheduler.StopTag("stage_9");
    EXPECT_FALSE(scheduler.IsActive(later));
    EXPECT_EQ(scheduler.Count(), 2u);
    Step(1.0, 3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(untagged, 4);
}

TEST_F(SchedulerTest, CallsOfAnExpiredOwnerAreDropped) {
    int calls = 0;
    {
        Lifetime bird;
        scheduler.Every(
            1.0, [&] { ++calls; }, TimeKind::Game, {}, bird.Ref());
        scheduler.After(
            2.0, [&] { ++calls; }, TimeKind::Real, {}, bird.Ref());
        Step(1.0);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(scheduler.Count(), 2u);
    }
    EXPECT_EQ(scheduler.Count(), 0u);
    Step(1.0, 3);
    EXPECT_EQ(calls, 1);

    // An owner that dies in an earlier callback of the same frame.
    auto nest = std::make_unique<Lifetime>();
    TimerId late = scheduler.After(
        0.5, [&] { ++calls; }, TimeKind::Game, {}, nest->Ref());
    scheduler.After(0.2, [&] { nest.reset(); });
    Step(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scheduler.IsActive(late));
}

TEST_F(SchedulerTest, AThrowingCallbackIsLoggedAndTheRestGoesOn) {
    LogCapture log;
    int after = 0, throws = 0;
    scheduler.Every(
        1.0,
        [&] {
            ++throws;
            throw std::runtime_error("nest handler broke");
        },
        TimeKind::Game, "nests");
    scheduler.Every(1.0, [&] { ++after; });
    Step(1.0, 2);
    EXPECT_EQ(throws, 2);  // a periodic call stays scheduled
    EXPECT_EQ(after, 2);
    ASSERT_EQ(log.Count("nest handler broke"), 2);
    EXPECT_TRUE(log.Contains("(tag \"nests\")"));
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
}

TEST_F(SchedulerTest, BadArgumentsAreLoggedWithASafeFallback) {
    LogCapture log;
    EXPECT_EQ(scheduler.After(1.0, nullptr), 0u);
    EXPECT_EQ(scheduler.Count(), 0u);

    int nanDelay = 0, zeroPeriod = 0, neverDue = 0;
    scheduler.After(std::numeric_limits<double>::quiet_NaN(), [&] { ++nanDelay; });
    scheduler.Every(-1.0, [&] { ++zeroPeriod; });
    scheduler.After(std::numeric_limits<double>::infinity(), [&] { ++neverDue; });
    EXPECT_EQ(log.Lines().size(), 3u);
    Step(10.0);
    Step(0.0);
    EXPECT_EQ(nanDelay, 1);
    EXPECT_EQ(zeroPeriod, 2);  // once per tick, never in a loop
    EXPECT_EQ(neverDue, 0);
    EXPECT_EQ(scheduler.Count(), 2u);

    // Tick from inside a callback is refused.
    scheduler.After(0.0, [&] { scheduler.Tick(); });
    Step(0.1);
    EXPECT_TRUE(log.Contains("Tick called from inside a timer callback"));
}

TEST_F(SchedulerTest, CatchUpLimitDropsMissedPeriodsButKeepsThePhase) {
    // The one-second clock counts one per tick after a long absence.
    int seconds = 0;
    TimerId clock = scheduler.Every(
        1.0, [&] { ++seconds; }, TimeKind::Real, "clock");
    scheduler.SetCatchUpLimit(clock, 1);
    Step(0.5);
    Step(3600.0);  // 3600.5
    EXPECT_EQ(seconds, 1);
    Step(0.4);
    EXPECT_EQ(seconds, 1);
    Step(0.1);  // 3601.0
    EXPECT_EQ(seconds, 2);
}

// A headless host ends a frame before each moment NextGameDue names: a game-time call that is live and
// not cosmetic. A cosmetic one still runs when due; only no frame ends for it.
TEST_F(SchedulerTest, NextGameDueNamesTheNextCallAFrameMustEndFor) {
    std::vector<double> at;
    scheduler.After(0.5, Stamp(&at), TimeKind::Real);
    const TimerId cancelled = scheduler.After(0.6, Stamp(&at));
    scheduler.Cancel(cancelled);
    scheduler.SetCosmetic(scheduler.After(0.7, Stamp(&at)));
    scheduler.Every(1.0, Stamp(&at));
    scheduler.After(1.5, Stamp(&at));
    // A periodic call is due at its next run only once it has run.
    const struct {
        double after;
        int64_t due;
    } cases[] = {
        {0, Time::ToNanos(1.0)}, {0.999, Time::ToNanos(1.0)}, {1.0, Time::ToNanos(1.5)}, {1.5, Time::kNever}};
    for (const auto& c : cases)
        EXPECT_EQ(scheduler.NextGameDue(Time::ToNanos(c.after)), c.due) << "after " << c.after;
    Step(0.75);
    EXPECT_EQ(at, (std::vector<double>{0.75, 0.75}));  // the real-time call and the cosmetic one
    EXPECT_EQ(scheduler.NextGameDue(time.GameNanos()), Time::ToNanos(1.0));
}

}  // namespace
}  // namespace pv
