#pragma once

#include "game/bot/BotAction.hpp"

namespace pv {

class ActionButton;
class BotActuator;
class BotWorld;
class GameObject;
class InterfaceWindow;

// A mission started or claimed, or the global booster watched, through its window as a person does
// it: a tap on the window's button on the HUD, a wait while it opens, a tap on start, claim or the
// advert button, a wait for what that does, and a tap on the close button. A claim is followed by
// the next mission's start while the window still shows it. At most one tap a step.
class BotRewardErrand {
public:
    enum class Status { Busy, Done, Failed };

    // A mission's start or claim, and the global booster.
    static bool Handles(BotActionKind kind);
    // Whether the level has the window and its buttons.
    static bool Possible(const BotAction& action, const BotWorld& world);

    explicit BotRewardErrand(BotAction action) : _action(action) {}

    // One step. `tapped` is set when the step put a finger on the screen; `done` is set to each
    // action that went through (a claim, then possibly the next start).
    Status Step(BotWorld& world, BotActuator& hands, double now, bool& tapped, BotAction& done);

    const BotAction& Action() const { return _action; }

private:
    enum class Phase { Open, Opening, Act, Acting, Close, Closing };

    struct Parts {
        InterfaceWindow* window = nullptr;
        GameObject* open = nullptr;
        GameObject* close = nullptr;
        GameObject* act = nullptr;  // start, claim, or the advert button
    };
    static Parts Find(const BotAction& action, const BotWorld& world);

    Status Wait(double now, double limit);

    BotAction _action;
    Phase _phase = Phase::Open;
    double _since = -1;
    double _boosterBefore = 0;
    bool _went = false;      // something went through in this errand
    bool _stepWent = false;  // the current action went through
};

}  // namespace pv
