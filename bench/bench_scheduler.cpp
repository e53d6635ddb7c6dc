// One frame's Tick of the scheduler and of the task runner with a busy world's worth of timers and
// waiting tasks, at 60 fps.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Scheduler.hpp"
#include "engine/TaskRunner.hpp"

namespace {

using pv::Delay;
using pv::Task;
using pv::TimeKind;

constexpr double kFrame = 1.0 / 60.0;

// 1,000 periodic calls with periods spread over 0.5 to 5 s, so a few fire in most frames.
void BM_SchedulerTick1000Periodic(benchmark::State& state) {
    pv::Time time;
    pv::Scheduler scheduler(time);
    int64_t calls = 0;
    for (int i = 0; i < 1000; ++i) {
        double period = 0.5 + 4.5 * (i % 100) / 100.0;
        scheduler.Every(
            period, [&calls] { ++calls; }, i % 4 == 0 ? TimeKind::Real : TimeKind::Game,
            i % 2 == 0 ? "stage" : "");
    }
    for (auto _ : state) {
        time.BeginFrame(kFrame);
        scheduler.Tick();
    }
    benchmark::DoNotOptimize(calls);
    state.counters["calls/frame"] = benchmark::Counter(static_cast<double>(calls) / state.iterations());
}
BENCHMARK(BM_SchedulerTick1000Periodic);

Task Loop(double seconds, TimeKind kind, int64_t* resumes) {
    for (;;) {
        co_await Delay(seconds, kind);
        ++*resumes;
    }
}

Task Until(const bool* flag, int64_t* resumes) {
    for (;;) {
        co_await pv::WaitUntil([flag] { return *flag; });
        ++*resumes;
        co_await pv::NextFrame();
    }
}

// 1,000 tasks: 900 in delay loops (0.5 to 5 s), 100 polling a condition that is mostly false.
void BM_TaskRunnerTick1000Waiting(benchmark::State& state) {
    pv::Time time;
    pv::TaskRunner runner(time);
    int64_t resumes = 0;
    bool flag = false;
    for (int i = 0; i < 1000; ++i) {
        if (i % 10 == 0)
            runner.Start(Until(&flag, &resumes));
        else
            runner.Start(
                Loop(0.5 + 4.5 * (i % 100) / 100.0, i % 4 == 0 ? TimeKind::Real : TimeKind::Game, &resumes));
    }
    int64_t frame = 0;
    for (auto _ : state) {
        flag = ++frame % 120 == 0;
        time.BeginFrame(kFrame);
        runner.Tick();
    }
    benchmark::DoNotOptimize(resumes);
    state.counters["resumes/frame"] = benchmark::Counter(static_cast<double>(resumes) / state.iterations());
}
BENCHMARK(BM_TaskRunnerTick1000Waiting);

// Both together, as the frame loop runs them.
void BM_FrameTimersAndTasks(benchmark::State& state) {
    pv::Time time;
    pv::Scheduler scheduler(time);
    pv::TaskRunner runner(time);
    int64_t work = 0;
    for (int i = 0; i < 1000; ++i) {
        double period = 0.5 + 4.5 * (i % 100) / 100.0;
        scheduler.Every(period, [&work] { ++work; });
        runner.Start(Loop(period, TimeKind::Game, &work));
    }
    for (auto _ : state) {
        time.BeginFrame(kFrame);
        scheduler.Tick();
        runner.Tick();
    }
    benchmark::DoNotOptimize(work);
}
BENCHMARK(BM_FrameTimersAndTasks);

}  // namespace
