#pragma once

#include "engine/Handle.hpp"

namespace pv {

class Airship;
class BotWorld;
class GameObject;

// The built-in player's hand for the prizes the game offers: it catches the airship when it flies
// within reach, and plays the airship's and the offline bonus's windows through, tap by tap: the egg
// until it opens, then the video's claim button, or the way out when no video is ready.
class BotRewards {
public:
    explicit BotRewards(BotWorld& world) : _world(world) {}

    // The airship's button while it flies where a finger reaches it; else null.
    GameObject* FindAirshipTap();
    // A reward window is the top of the stack (open, closing or under a video): the player stays with it.
    bool WindowInFront() const;
    // What to tap in the reward window in front; null while none is in front or it animates.
    GameObject* FindWindowTap() const;

private:
    GameObject* Reachable(GameObject* object) const;

    BotWorld& _world;
    Handle<Airship> _airship;
    bool _lookedForAirship = false;
};

}  // namespace pv
