#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.hpp"

namespace pv {

enum class ScriptAction { Tap, TapObject, Drag, Back, Pause, Resume, Clock };

// One line of an input script: what to do, and the game time to do it at.
struct ScriptCommand {
    int line = 0;
    double at = 0;  // seconds of game time
    ScriptAction action = ScriptAction::Tap;
    Vector2 from;        // tap, drag: screen pixels
    Vector2 to;          // drag
    double seconds = 0;  // drag: how long it lasts; clock: how far the device clock moves
    std::string path;    // tap-object: the object's path in the world
};

struct InputScriptParseResult;

// Timed input for end-to-end runs and demos (the format is in docs/script-format.md):
//   at 3.5 tap 540 960
//   at 4 tap-object "World/Stages/Stage 0/Reception"
//   at 5 drag 100 900 100 300 0.5
//   at 6 back | pause | resume
//   at 9 clock +86400
// Blank lines and everything after # are ignored.
class InputScript {
public:
    static constexpr double DefaultDragSeconds = 0.3;

    static InputScriptParseResult Parse(std::string_view text);

    // By time; lines with the same time keep their order in the file.
    const std::vector<ScriptCommand>& Commands() const { return _commands; }

private:
    std::vector<ScriptCommand> _commands;
};

struct InputScriptParseResult {
    InputScript script;
    // "line 3: ...", one for each bad line; the script is only usable when there are none.
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
};

}  // namespace pv
