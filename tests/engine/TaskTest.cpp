/*
 * Drives coroutine tasks by hand on a clock that moves when a test says so. A test starts a
 * coroutine on the runner, which runs it up to its first wait, then calls Step to begin a clock
 * frame and tick the runner, and compares what the coroutines wrote through plain pointers with
 * the expected order. The helper coroutines append to a list of events or of times, and Probe
 * counts the frames still alive. A task's body does not run until the task is started or awaited,
 * so building one leaves the event list untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "engine/TaskRunner.hpp"

namespace pv {
namespace {

// Counts live instances, so a test sees a frame's locals being freed.
struct Probe {
    explicit Probe(int* live) : live(live) { ++*live; }
    ~Probe() { --*live; }
    // A copy would lower the count on destruction without having raised it, so copying is ruled
    // out.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    int* live;
};

class TaskTest : public ::testing::Test {
protected:
    // The clock has to move before the tick: delays are compared with the time of the new frame,
    // and in the other order they would end a frame late.
    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            time.BeginFrame(seconds);
            runner.Tick();
        }
    }

    Time time;
    // Declared after the clock it is built from, so it is also destroyed before it.
    TaskRunner runner{time};
    std::vector<std::string> events;
};

// Parameters are copied into the coroutine's frame, but here the copies are pointers, so the clock
// and the list must stay alive for as long as the task can still be resumed.
Task DelayLoop(const Time* time, std::vector<double>* at, int count, double seconds, TimeKind kind) {
    for (int i = 0; i < count; ++i) {
        co_await Delay(seconds, kind);
        // Records the time of the frame that resumed the loop, which can be later than the moment
        // the delay was due.
        at->push_back(kind == TimeKind::Game ? time->GameTime() : time->RealTime());
    }
}

// The name is taken by value so that the frame owns it. A reference to a caller's temporary string
// would dangle by the time " ends" is appended. The probe is a local of the same frame, so it goes
// away when the body ends or when the suspended frame is destroyed.
Task Wait(std::vector<std::string>* events, std::string name, double seconds, int* live = nullptr) {
    std::unique_ptr<Probe> probe = live ? std::make_unique<Probe>(live) : nullptr;
    events->push_back(name + " starts");
    co_await Delay(seconds);
    events->push_back(name + " ends");
}

Task Throw(std::vector<std::string>* events, std::string message, double after) {
    events->push_back("thrower starts");
    // With zero there is no wait at all, so the exception is thrown while the task is still being
    // started or awaited.
    if (after > 0) co_await Delay(after);
    throw std::runtime_error(message);
}

TEST_F(TaskTest, StartRunsUpToTheFirstWaitAndDelaysCarryRemainders) {
    std::vector<double> at;
    TaskId id = runner.Start(DelayLoop(&time, &at, 3, 1.0, TimeKind::Game));
    EXPECT_TRUE(runner.IsRunning(id));
    Step(0.3, 10);
    // Due times count from the previous due time, not from the frame that noticed it. They are
    // 1.0, 2.0 and 3.0, seen by the 0.3 s frames at 1.2, 2.1 and 3.0. Counting from the resume at
    // 1.2 would give 2.4 for the second one.
    EXPECT_EQ(at, (std::vector<double>{1.2, 2.1, 3.0}));
    EXPECT_FALSE(runner.IsRunning(id));
    EXPECT_EQ(runner.Count(), 0u);

    // One coarse frame resumes a delay loop as often as a timer would fire, keeping the rest.
    at.clear();
    runner.Start(DelayLoop(&time, &at, 10, 1.0, TimeKind::Game));
    // The loop starts at 3.0 and the frame ends at 5.5, so the delays due at 4.0 and 5.0 both end
    // in it. The one due at 6.0 needs the further half second.
    Step(2.5);
    EXPECT_EQ(at.size(), 2u);
    Step(0.5);
    EXPECT_EQ(at.size(), 3u);
}

TEST_F(TaskTest, FrozenGameTimeHoldsGameDelaysButNotRealOnes) {
    std::vector<double> game, real;
    runner.Start(DelayLoop(&time, &game, 5, 1.0, TimeKind::Game));
    runner.Start(DelayLoop(&time, &real, 5, 1.0, TimeKind::Real));
    time.SetTimeScale(0.0f);
    Step(1.0, 3);
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(real.size(), 3u);
    time.SetTimeScale(4.0f);
    // A quarter of a real second at scale 4 is one full game second, just enough for the first
    // game delay. Nothing was gained during the three frozen frames.
    Step(0.25);
    EXPECT_EQ(game.size(), 1u);
}

Task Frames(std::vector<std::string>* events, int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame();
        events->push_back("frame " + std::to_string(i));
    }
}

TEST_F(TaskTest, NextFrameAndTasksStartedDuringTickWaitForTheNextTick) {
    runner.Start(Frames(&events, 2));
    EXPECT_TRUE(events.empty());
    Step(0.0);  // frozen or not, a frame is a frame
    EXPECT_EQ(events, (std::vector<std::string>{"frame 0"}));

    // A task started by another during Tick runs to its first wait inside Start, and no further.
    events.clear();
    // State comes in as parameters, which live in the coroutine's frame. Captures would stay in
    // the lambda object, and a resumed body would depend on that object still being there.
    auto starter = [](TaskRunner* r, std::vector<std::string>* ev) -> Task {
        co_await NextFrame();
        ev->push_back("starter");
        r->Start(Frames(ev, 1));
        // Many more, so the runner's table grows while it walks it.
        for (int i = 0; i < 100; ++i) r->Start(Frames(ev, 0));
    };
    runner.Start(starter(&runner, &events));
    Step(0.1);
    // The task started earlier resumes first, and the child started in this tick has not yet
    // passed its NextFrame. Its "frame 0" shows up in the following tick.
    EXPECT_EQ(events, (std::vector<std::string>{"frame 1", "starter"}));
    Step(0.1);
    EXPECT_EQ(events.back(), "frame 0");
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TaskTest, WaitUntilChecksOnceAtTheAwaitThenOncePerTick) {
    int checks = 0;
    bool ready = false;
    auto waiter = [](int* checks, bool* ready, std::vector<std::string>* ev) -> Task {
        co_await WaitUntil([=] {
            ++*checks;
            return *ready;
        });
        ev->push_back("ready");
        co_await WaitUntil([] { return true; });  // already true: no frame lost
        ev->push_back("again");
    };
    runner.Start(waiter(&checks, &ready, &events));
    EXPECT_EQ(checks, 1);
    Step(0.1, 3);
    // One check at the await plus one for each of the three ticks.
    EXPECT_EQ(checks, 4);
    ready = true;
    Step(0.1);
    EXPECT_EQ(checks, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"ready", "again"}));
}

// The condition is called by the runner during a tick, yet its exception surfaces at the co_await,
// where the task's own try block can catch it. The first tick still returns false, so the failure
// comes from a later check and not from the one made at the await.
TEST_F(TaskTest, AThrowingConditionFailsTheWaitingTask) {
    bool armed = false;
    auto waiter = [](bool* armed, std::vector<std::string>* ev) -> Task {
        try {
            co_await WaitUntil([=]() -> bool {
                if (*armed) throw std::runtime_error("condition broke");
                return false;
            });
        } catch (const std::exception& e) {
            ev->push_back(e.what());
        }
    };
    runner.Start(waiter(&armed, &events));
    Step(0.1);
    armed = true;
    Step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"condition broke"}));
    EXPECT_EQ(runner.Count(), 0u);
}

Task Parent(std::vector<std::string>* events, bool childThrows) {
    events->push_back("parent starts");
    // The child runs inside the parent's task: the parent is suspended until the child ends and
    // then goes on in the same tick.
    co_await Wait(events, "child", 1.0);
    try {
        co_await Throw(events, childThrows ? "child failed" : "", childThrows ? 0.5 : 0.0);
    } catch (const std::exception& e) {
        events->push_back(std::string("caught ") + e.what());
    }
    events->push_back("parent ends");
}

TEST_F(TaskTest, NestedTasksResumeTheParentAndPropagateExceptions) {
    runner.Start(Parent(&events, true));
    EXPECT_EQ(events, (std::vector<std::string>{"parent starts", "child starts"}));
    Step(1.0);
    // The child's delay ends at 1.0, and within that same frame the parent resumes and starts the
    // next child. The thrower's half second therefore runs from 1.0 and ends at 1.5.
    EXPECT_EQ(events.back(), "thrower starts");
    Step(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"parent starts", "child starts", "child ends",
                                                "thrower starts", "caught child failed", "parent ends"}));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TaskTest, AnEscapingExceptionIsLoggedAndOtherTasksGoOn) {
    LogCapture log;
    std::vector<double> at;
    runner.Start(DelayLoop(&time, &at, 3, 1.0, TimeKind::Game));
    TaskId failing = runner.Start(Throw(&events, "consent wait broke", 1.5));
    // Failing inside Start itself is caught the same way.
    runner.Start(Throw(&events, "failed at once", 0.0));
    EXPECT_EQ(log.Count("failed at once"), 1);
    // The failing task is due at 1.5 and breaks in the frame that ends at 2.0. The delay loop
    // still gets its third entry at 3.0, so the failure did not stop the tick or the ticks after
    // it.
    Step(1.0, 3);
    EXPECT_FALSE(runner.IsRunning(failing));
    EXPECT_EQ(at.size(), 3u);
    ASSERT_EQ(log.Count("consent wait broke"), 1);
    std::string line = log.Matching("consent wait broke")[0];
    EXPECT_EQ(line, "[Task] Task " + std::to_string(failing) + " failed: consent wait broke");
    EXPECT_EQ(log.Lines()[static_cast<size_t>(log.IndexOf("consent"))].level, LogLevel::Error);
}

Task Immediate(int* count) {
    ++*count;
    co_return;
}

// A child that ends without waiting hands control straight back to its parent. If each of these
// handovers left a call on the stack, 200,000 of them would overflow it. The loop runs once inside
// Start and once inside Tick, since the parent is resumed from a different place in each.
TEST_F(TaskTest, LongRunsOfChildrenThatEndAtOnceKeepTheStackFlat) {
    int count = 0;
    auto parent = [](int* count) -> Task {
        for (int i = 0; i < 200'000; ++i) co_await Immediate(count);
        co_await NextFrame();
        for (int i = 0; i < 200'000; ++i) co_await Immediate(count);
    };
    runner.Start(parent(&count));
    EXPECT_EQ(count, 200'000);
    Step(0.1);
    EXPECT_EQ(count, 400'000);
}

TEST_F(TaskTest, WhenAnyGivesTheFirstToEndAndDestroysTheOthers) {
    int live = 0;
    // Starts as a value no branch index can have, so a race that never reported would show.
    size_t winner = SIZE_MAX;
    auto race = [](std::vector<std::string>* ev, int* live, size_t* winner) -> Task {
        *winner = co_await WhenAny(Wait(ev, "slow", 5.0, live), Wait(ev, "fast", 1.0, live),
                                   Wait(ev, "slower", 9.0, live));
        ev->push_back("race over");
    };
    runner.Start(race(&events, &live, &winner));
    EXPECT_EQ(live, 3);
    Step(1.0);
    EXPECT_EQ(winner, 1u);
    // The branches are due at 5, 1 and 9 seconds. When the second ends, the other two are
    // destroyed while suspended, which runs the destructors of their probes. The later step of 10
    // seconds would have woken them had they still been waiting.
    EXPECT_EQ(live, 0);  // the losers' frames are gone
    Step(10.0);
    EXPECT_EQ(events, (std::vector<std::string>{"slow starts", "fast starts", "slower starts", "fast ends",
                                                "race over"}));
    EXPECT_EQ(runner.Count(), 0u);
}

// Branches are started in argument order, and the race is decided as soon as one ends. Here the
// first starts and waits, the second ends at once, and the third is dropped before its body has
// run, so it leaves no event.
TEST_F(TaskTest, WhenAnyEndingAtOnceNeverStartsTheRest) {
    int count = 0;
    size_t winner = SIZE_MAX;
    auto race = [](std::vector<std::string>* ev, int* count, size_t* winner) -> Task {
        *winner = co_await WhenAny(Wait(ev, "waits", 1.0), Immediate(count), Wait(ev, "never", 1.0));
    };
    runner.Start(race(&events, &count, &winner));
    EXPECT_EQ(winner, 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"waits starts"}));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TaskTest, WhenAnyRethrowsTheWinnersException) {
    int live = 0;
    auto race = [](std::vector<std::string>* ev, int* live) -> Task {
        try {
            // A branch that throws also counts as the first to end. The waiter, due at 3.0, is
            // destroyed and the exception comes out of the co_await instead of an index.
            co_await WhenAny(Wait(ev, "waiter", 3.0, live), Throw(ev, "branch failed", 1.0));
        } catch (const std::exception& e) {
            ev->push_back(std::string("caught ") + e.what());
        }
    };
    runner.Start(race(&events, &live));
    Step(1.0);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(events.back(), "caught branch failed");
}

TEST_F(TaskTest, NestedWhenAnyBranchesResumeTheirOwnParents) {
    // A timeout pattern inside a branch of an outer race: the inner race ends first and the outer
    // branch carries on with a wait of its own.
    auto inner = [](std::vector<std::string>* ev) -> Task {
        size_t i = co_await WhenAny(Wait(ev, "consent", 10.0), Wait(ev, "timeout", 2.0));
        ev->push_back("inner " + std::to_string(i));
        co_await Delay(1.0);
        ev->push_back("inner done");
    };
    // The captured copy of inner lives in this lambda object, not in the coroutine's frame, so the
    // object must exist when the body reads it.
    auto outer = [inner](std::vector<std::string>* ev) -> Task {
        size_t i = co_await WhenAny(inner(ev), Wait(ev, "outer timeout", 5.0));
        ev->push_back("outer " + std::to_string(i));
    };
    runner.Start(outer(&events));
    // At 2.0 the inner timeout wins as index 1 and its parent begins a one-second delay. At 3.0
    // that parent ends, so the outer race is won by index 0, before the outer timeout at 5.0.
    // Resuming the outer race at 2.0 would have been wrong, since its branch had not ended yet.
    Step(1.0, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"consent starts", "timeout starts", "outer timeout starts",
                                                "timeout ends", "inner 1", "inner done", "outer 0"}));
}

TEST_F(TaskTest, CancellingAWaitingTaskFreesItsFrameWithoutRunningMore) {
    int live = 0;
    CancellationSource source;
    TaskId viaToken = runner.Start(Wait(&events, "token", 5.0, &live), source.Token());
    TaskId viaId = runner.Start(Wait(&events, "id", 5.0, &live));
    Lifetime owner;
    // Held by pointer so that the test can end this owner's life in the middle.
    auto ownedLife = std::make_unique<Lifetime>();
    TaskId viaOwner = runner.Start(Wait(&events, "owner", 5.0, &live), ownedLife->Ref());
    // A race whose branches must go with it.
    auto race = [](std::vector<std::string>* ev, int* live) -> Task {
        co_await WhenAny(Wait(ev, "branch a", 5.0, live), Wait(ev, "branch b", 5.0, live));
        ev->push_back("race over");
    };
    CancellationSource raceSource;
    runner.Start(race(&events, &live), owner.Ref(), raceSource.Token());
    // Three single waits and two branches give five live frames with a probe, but the race is one
    // task to the runner, so the count is four.
    EXPECT_EQ(live, 5);
    EXPECT_EQ(runner.Count(), 4u);

    // Cancelling from outside the runner frees at once.
    runner.Cancel(viaId);
    EXPECT_EQ(live, 4);
    EXPECT_FALSE(runner.IsRunning(viaId));

    // A token or an owner is seen when the runner next gets control.
    source.Cancel();
    ownedLife.reset();
    raceSource.Cancel();
    // The runner reports these tasks as gone straight away. Their frames are checked after the
    // next tick, which is when they must have been freed at the latest.
    EXPECT_FALSE(runner.IsRunning(viaToken));
    EXPECT_FALSE(runner.IsRunning(viaOwner));
    EXPECT_EQ(runner.Count(), 0u);
    Step(0.1);
    EXPECT_EQ(live, 0);
    Step(10.0);
    for (const auto& e : events) EXPECT_EQ(e.find("ends"), std::string::npos) << e;
    EXPECT_EQ(std::count(events.begin(), events.end(), "race over"), 0);

    // Cancelled or expired before the start: nothing runs.
    events.clear();
    // Zero is the id for a task that was not started. The body never ran, so not even the "starts"
    // event appears.
    EXPECT_EQ(runner.Start(Wait(&events, "late", 1.0), source.Token()), 0u);
    Lifetime gone;
    LifetimeRef goneRef = gone.Ref();
    gone.End();
    EXPECT_EQ(runner.Start(Wait(&events, "orphan", 1.0), goneRef), 0u);
    EXPECT_TRUE(events.empty());
}

TEST_F(TaskTest, ATaskCancelledFromInsideATickStopsAtItsNextWait) {
    int live = 0;
    // The killer gets pointers to these ids because Start returns an id after the body has run to
    // its first wait. Both are filled in before the first Step resumes it.
    TaskId killerId = 0, victimId = 0;
    auto victim = [](std::vector<std::string>* ev, int* live) -> Task {
        Probe probe(live);
        co_await Delay(1.0);
        ev->push_back("victim resumed");  // due in the same frame as the killer, after it
    };
    auto killer = [](TaskRunner* r, TaskId* self, TaskId* victim, std::vector<std::string>* ev) -> Task {
        co_await Delay(0.5);
        r->Cancel(*victim);
        // Cancelling itself: the rest of this slice runs, and nothing after the next wait.
        r->Cancel(*self);
        ev->push_back("killer goes on");
        co_await NextFrame();
        ev->push_back("killer resumed");
    };
    killerId = runner.Start(killer(&runner, &killerId, &victimId, &events));
    victimId = runner.Start(victim(&events, &live));
    // One frame covers both due times, 0.5 and 1.0. The killer resumes first, so the victim is
    // cancelled while already due in this tick and must still not be resumed.
    Step(2.0);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(runner.Count(), 0u);
    Step(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"killer goes on"}));
}

TEST_F(TaskTest, DestroyingTheRunnerFreesEveryTask) {
    // Declared outside the block because the probes write to it while the runner is being
    // destroyed.
    int live = 0;
    {
        Time t;
        TaskRunner r(t);
        r.Start(Wait(&events, "a", 5.0, &live));
        auto race = [](std::vector<std::string>* ev, int* live) -> Task {
            co_await WhenAny(Wait(ev, "b", 5.0, live), Wait(ev, "c", 5.0, live));
        };
        r.Start(race(&events, &live));
        EXPECT_EQ(live, 3);
    }
    EXPECT_EQ(live, 0);
}

// Misuse leaves a log line and the task carries on: an empty task and a missing condition let it
// pass at once, a negative delay costs one frame, and an empty race gives SIZE_MAX in place of an
// index.
TEST_F(TaskTest, BadUseIsLoggedNotFatal) {
    LogCapture log;
    EXPECT_EQ(runner.Start(Task{}), 0u);
    EXPECT_TRUE(log.Contains("ignored an empty task"));

    auto misuse = [](std::vector<std::string>* ev) -> Task {
        co_await Task{};
        co_await WaitUntil(nullptr);
        co_await Delay(-1.0);
        ev->push_back("after a bad delay");
        size_t none = co_await WhenAny(std::vector<Task>{});
        ev->push_back(none == SIZE_MAX ? "empty race" : "?");
    };
    runner.Start(misuse(&events));
    EXPECT_TRUE(log.Contains("awaited an empty task"));
    EXPECT_TRUE(log.Contains("WaitUntil with no condition"));
    EXPECT_TRUE(log.Contains("delay -1"));
    EXPECT_TRUE(events.empty());  // a bad delay still waits a frame
    Step(0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"after a bad delay", "empty race"}));
    EXPECT_TRUE(log.Contains("WhenAny with no tasks"));

    // Tick from inside a task is refused.
    auto nested = [](TaskRunner* r) -> Task {
        r->Tick();
        co_return;
    };
    // The body runs inside Start here, so that counts as being inside a task just as a resume from
    // Tick does.
    runner.Start(nested(&runner));
    EXPECT_TRUE(log.Contains("Tick called from inside a task"));
}

}  // namespace
}  // namespace pv
