#pragma once

namespace pv {

class BotActuator;
class BotWorld;

// The bird draw as a player plays it: taps on the egg until it cracks, then on the first dealt card
// whose kind the desk lacks (else the first card), then on the close button once the result shows.
class BotDraw {
public:
    // One step of the draw in front, at most one tap (`tapped` says whether there was one); false
    // when no draw is in front.
    static bool Step(BotWorld& world, BotActuator& hands, bool& tapped);
};

}  // namespace pv
