/*
 * Plays a script's commands into the engine as game time reaches them. Before each frame it moves
 * or lifts the fingers already down, then runs the commands now due; a tap or drag queues its
 * press at once and leaves a gesture behind for later frames to finish. Objects are looked up only
 * when their command runs, so a target that is gone by then costs a warning and a skipped tap, not
 * the run.
 */
#include "app/ScriptPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/TapPoint.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

}  // namespace

ScriptPlayer::ScriptPlayer(InputScript script, PauseHook pause)
    : _script(std::move(script)), _pause(std::move(pause)) {}

std::optional<Vector2> ScriptPlayer::ScreenPointOf(World& world, const Screen& screen,
                                                   const GameObject& object) {
    return TapPoint::Of(world, screen, object);
}

int ScriptPlayer::FreeFinger() const {
    // Picks the lowest number from FirstFinger up that no gesture holds, so overlapping drags stay
    // apart. Each gesture must be stored before the next finger is asked for, or two would share
    // one.
    int finger = FirstFinger;
    while (std::any_of(_gestures.begin(), _gestures.end(),
                       [finger](const Gesture& g) { return g.finger == finger; }))
        ++finger;
    return finger;
}

void ScriptPlayer::Run(const ScriptCommand& cmd, Engine& engine) {
    const double now = engine.GetTime().GameTime();
    Input& input = engine.GetInput();
    const std::string where = "[Script] line " + std::to_string(cmd.line) + ": ";
    switch (cmd.action) {
        case ScriptAction::Tap:
        case ScriptAction::TapObject: {
            Vector2 point = cmd.from;
            if (cmd.action == ScriptAction::TapObject) {
                World& world = engine.GetWorld();
                GameObject* object = world.FindObject(cmd.path);
                if (object == nullptr || !object->ActiveInHierarchy()) {
                    Log::Warning(where + "no active object '" + cmd.path + "' at " + Seconds(now) +
                                 " s; the tap is skipped");
                    return;
                }
                std::optional<Vector2> p = ScreenPointOf(world, engine.GetScreen(), *object);
                if (!p) {
                    Log::Warning(where + "no camera shows '" + cmd.path + "'; the tap is skipped");
                    return;
                }
                point = *p;
            }
            // Zero seconds marks a tap: Advance lifts it before the next frame, at the point of
            // the press.
            Gesture g{FreeFinger(), point, point, now, 0.0};
            input.QueueFingerDown(g.finger, point);
            _gestures.push_back(g);
            break;
        }
        case ScriptAction::Drag: {
            Gesture g{FreeFinger(), cmd.from, cmd.to, now, cmd.seconds};
            input.QueueFingerDown(g.finger, cmd.from);
            _gestures.push_back(g);
            break;
        }
        case ScriptAction::Back:
            input.QueueBackKeyReleased();
            break;
        case ScriptAction::Pause:
        case ScriptAction::Resume:
            // The hook may be empty, and then pause and resume do nothing.
            if (_pause) _pause(cmd.action == ScriptAction::Pause);
            break;
        case ScriptAction::Clock:
            engine.Clock().Advance(cmd.seconds);
            break;
    }
}

// Moves and lifts the gestures already pressed, before the new commands press any.
void ScriptPlayer::Advance(Engine& engine) {
    const double now = engine.GetTime().GameTime();
    Input& input = engine.GetInput();
    for (Gesture& g : _gestures) {
        if (g.seconds <= 0) {
            input.QueueFingerUp(g.finger, g.to);
            g.lifted = true;
            continue;
        }
        // A drag from y 900 to 300 in 0.5 s that began at 5 has t = 0.4 and y = 660 at time 5.2.
        // The clamp ends it exactly at its goal when a frame overshoots.
        double t = std::clamp((now - g.startedAt) / g.seconds, 0.0, 1.0);
        Vector2 at{g.from.x + (g.to.x - g.from.x) * static_cast<float>(t),
                   g.from.y + (g.to.y - g.from.y) * static_cast<float>(t)};
        if (t >= 1.0) {
            input.QueueFingerMove(g.finger, g.to);
            input.QueueFingerUp(g.finger, g.to);
            g.lifted = true;
        } else {
            input.QueueFingerMove(g.finger, at);
        }
    }
    // Erased after the loop, since removing inside it would upset the iteration. The lifted
    // fingers are free again before new commands ask for one.
    _gestures.erase(
        std::remove_if(_gestures.begin(), _gestures.end(), [](const Gesture& g) { return g.lifted; }),
        _gestures.end());
}

void ScriptPlayer::BeforeFrame(Engine& engine) {
    // Must come before the commands: run after them, it would lift a tap in the same frame that
    // pressed it.
    Advance(engine);
    const double now = engine.GetTime().GameTime();
    const auto& commands = _script.Commands();
    // A hair of slack so "at 0.1" is not a frame late when ten frames of 0.01 s add up to 0.0999...
    while (_next < commands.size() && commands[_next].at <= now + 1e-9) Run(commands[_next++], engine);
}

}  // namespace pv
