#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/InputScript.hpp"
#include "engine/Vector2.hpp"

namespace pv {

class Engine;
class GameObject;
class World;
struct Screen;

// Plays an input script into a running engine. Call BeforeFrame before every Engine::Step: it queues
// the input of every command that is due by the current game time, so the frame that follows sees it
// the way it sees a real touch.
//
// A tap presses in one frame and lifts in the next; a drag presses, moves once a frame along the line
// and lifts at its end. "pause" and "resume" call the host's hook (the game keeps stepping, so a later
// "resume" is reached; pair them with "clock" to act out time away).
class ScriptPlayer {
public:
    using PauseHook = std::function<void(bool paused)>;

    // Script fingers count from here, above the mouse and the touches a backend may add meanwhile.
    static constexpr int FirstFinger = 10;

    ScriptPlayer(InputScript script, PauseHook pause);

    void BeforeFrame(Engine& engine);
    // Every command has run and every gesture has lifted.
    bool Finished() const { return _next >= _script.Commands().size() && _gestures.empty(); }

    // Where a tap on the object lands: the centre of its first live collider (else its position),
    // through the topmost live camera that shows its layer. Nothing when no camera shows it.
    static std::optional<Vector2> ScreenPointOf(World& world, const Screen& screen, const GameObject& object);

private:
    struct Gesture {
        int finger;
        Vector2 from, to;
        double startedAt;
        double seconds;  // 0 for a tap: it lifts on the next frame
        bool lifted = false;
    };

    void Run(const ScriptCommand& cmd, Engine& engine);
    void Advance(Engine& engine);
    int FreeFinger() const;

    InputScript _script;
    PauseHook _pause;
    std::size_t _next = 0;
    std::vector<Gesture> _gestures;
};

}  // namespace pv
