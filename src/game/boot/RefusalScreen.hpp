#pragma once

#include <string>

namespace pv {

class World;

// What the player sees when the game cannot start because a shipped data file was refused: a plain
// screen that says which file and why, over whatever else there is, instead of an empty world. It
// draws with a camera of its own on an object layer of its own, above every other camera.
class RefusalScreen {
public:
    static constexpr int kLayer = 31;
    static constexpr const char* kObjectName = "RefusalScreen";

    // `what` names the file ("The level data (data/level.json)"); `why` is its first problem.
    static void Show(World& world, const std::string& what, const std::string& why);
    // The lines shown, for tests: the title first.
    static std::string Text(const std::string& what, const std::string& why);
};

}  // namespace pv
