#pragma once

#include "game/bot/BotAction.hpp"

namespace pv {

class BotActuator;
class BotWorld;
class GameObject;

// A location bought on the map as a person buys it: a tap on the map button, a wait while the map
// shows, a tap on the tile's price button, and a wait while the new location loads (the game closes
// the map itself and celebrates the new school, which the player answers elsewhere). A map left open
// without a purchase is closed with its button. At most one tap a step.
class BotMapErrand {
public:
    enum class Status { Busy, Done, Failed };

    static bool Handles(BotActionKind kind) { return kind == BotActionKind::BuyLocation; }
    // Whether the level has the map, its button and the tile's price button.
    static bool Possible(const BotAction& action, const BotWorld& world);

    explicit BotMapErrand(BotAction action) : _action(action) {}

    // One step. `tapped` is set when the step put a finger on the screen.
    Status Step(BotWorld& world, BotActuator& hands, double now, bool& tapped);

    const BotAction& Action() const { return _action; }

private:
    enum class Phase { Open, Opening, Pay, Paid, Close, Closing };

    Status Wait(double now, double limit);

    BotAction _action;
    Phase _phase = Phase::Open;
    double _since = -1;
    bool _bought = false;
};

}  // namespace pv
