#pragma once

#include "game/bot/BotAction.hpp"
#include "game/bot/BotErrand.hpp"

namespace pv {

class BotActuator;
class BotWorld;
class GameObject;
class ManagerBase;
class ManagerWindowBase;

// A manager's hire, upgrade or booster, made in the manager's window as a person makes it: a tap on
// the manager (its badge), a wait while the window opens, a tap on the hire, upgrade or booster
// button, and a tap on the close button once it has landed. At most one tap a step.
class BotManagerErrand {
public:
    using Status = BotErrand::Status;

    static bool Handles(BotActionKind kind);
    // Whether the level has the manager, its badge and its window.
    static bool Possible(const BotAction& action, const BotWorld& world);

    BotManagerErrand(BotAction action, BotErrand::Hooks hooks) : _action(action), _hooks(std::move(hooks)) {}

    // One step. `tapped` is set when the step put a finger on the screen.
    Status Step(BotWorld& world, BotActuator& hands, double now, bool& tapped);

private:
    enum class Phase { Open, Opening, Act, Acted, Close, Closing };

    struct Parts {
        ManagerBase* manager = nullptr;
        GameObject* badge = nullptr;
        ManagerWindowBase* window = nullptr;
    };
    static Parts Find(const BotAction& action, const BotWorld& world);
    // The window shows this errand's manager.
    static bool ShowsIt(const Parts& parts);
    // The count the errand raises: hired, the level, or a booster started.
    int Progress(const ManagerBase& manager) const;

    Status Wait(double now, double limit);

    BotAction _action;
    BotErrand::Hooks _hooks;
    Phase _phase = Phase::Open;
    double _since = -1;
    int _before = 0;
    bool _done = false;
};

}  // namespace pv
