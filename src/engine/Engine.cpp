#include "engine/Engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/HitEpoch.hpp"

namespace pv {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(uint64_t seed) : _scheduler(_time), _tasks(_time), _random(seed), _previous(g_current) {
    g_current = this;
}

Engine::~Engine() { g_current = _previous; }

Engine& Engine::Current() {
    assert(g_current != nullptr && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

int64_t Engine::NextGameDue(int64_t after) const {
    return std::min(_scheduler.NextGameDue(after), _tasks.NextGameDue(after));
}

void Engine::Step(double realDelta) {
    _time.BeginFrame(realDelta);
    // What runs in the frame happens at its start unless it knows its own moment inside the frame.
    const Time::MomentScope moment(_time, _time.FrameStartNanos());
    _clock.OnRealTimePassed(_time.UnscaledDeltaTime());
    _input.BeginFrame(_time.UnscaledDeltaTime());
    _scheduler.Tick();
    _tasks.Tick();
    const float dt = static_cast<float>(_time.DeltaTime());
    _world.UpdateAll(dt);
    _tweens.Tick(_time);
    _animators.Tick(_time);
    _world.LateUpdateAll(dt);
    _world.FlushDestroyed();
    _input.EndFrame();
    // Nothing found by a point query outlives the frame (the player's look before the next one and its
    // input still share it).
    HitEpoch::Bump();
}

}  // namespace pv
