#pragma once

#include <cstdint>

#include "engine/AnimatorSystem.hpp"
#include "engine/DeviceClock.hpp"
#include "engine/Input.hpp"
#include "engine/PointerDispatcher.hpp"
#include "engine/Random.hpp"
#include "engine/Scheduler.hpp"
#include "engine/Screen.hpp"
#include "engine/TaskRunner.hpp"
#include "engine/Time.hpp"
#include "engine/TweenManager.hpp"
#include "engine/World.hpp"

namespace pv {

// Owns the frame's parts and runs them in the one fixed order. Game code reaches the running engine
// through Current(); there is one per process at a time.
class Engine {
public:
    explicit Engine(uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame, `realDelta` real seconds after the previous one:
    //   input events -> scheduler, then resumed tasks -> component updates (tree order, over a snapshot)
    //   -> tweens -> animators -> late updates (cameras) -> deferred destroys.
    // The host draws and presents after it.
    // The earliest game moment after `after` that a timer or a task's delay is due at (Time::kNever:
    // none). A host that steps coarse frames ends one just before it, so the call sees the world as it
    // is at its moment.
    int64_t NextGameDue(int64_t after) const;
    void Step(double realDelta);

    Time& GetTime() { return _time; }
    DeviceClock& Clock() { return _clock; }
    Scheduler& GetScheduler() { return _scheduler; }
    TaskRunner& Tasks() { return _tasks; }
    World& GetWorld() { return _world; }
    Input& GetInput() { return _input; }
    Screen& GetScreen() { return _screen; }
    Random& GetRandom() { return _random; }
    PointerDispatcher& Pointers() { return _pointers; }
    TweenManager& Tweens() { return _tweens; }
    AnimatorSystem& Animators() { return _animators; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    Time _time;
    DeviceClock _clock;
    Scheduler _scheduler;
    TaskRunner _tasks;
    Input _input;
    Screen _screen;
    Random _random;
    int _targetFrameRate = 60;
    // Before the world: it only holds references and unsubscribes from the input when it goes.
    PointerDispatcher _pointers{_input, _world, _screen};
    TweenManager _tweens{&_time};
    AnimatorSystem _animators{_world};
    Engine* _previous = nullptr;
    // Last: its objects are destroyed first, while the scheduler and the tasks they may touch live.
    World _world;
};

}  // namespace pv
