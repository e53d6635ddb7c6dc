#pragma once

#include <functional>
#include <memory>

#include "game/bot/BotAction.hpp"

namespace pv {

class ActionButton;
class BotActuator;
class BotManagerErrand;
class BotWorld;
class CurrencyButton;
class GameObject;
class UpgradableElementMath;
class UpgradeWindowBase;

// One purchase made through its window, as a person makes it: a tap on the element's level button,
// a wait while the window opens, the one/max switch put on one, a tap on the price, and a tap on the
// close button once the purchases have landed. At most one tap a step; the window's own rules (its
// animations, a price it cannot pay) decide what each tap does.
class BotErrand {
public:
    enum class Status { Busy, Done, Failed };

    // Upgrades of the nests, a desk or the school, and a desk's next bird kind; a manager's hire,
    // upgrade and booster go through its window (BotManagerErrand).
    static bool Handles(BotActionKind kind);

    struct Hooks {
        // Each purchase that landed.
        std::function<void(const BotAction&)> bought;
        // Whether the player would buy the same again now: then the price is tapped again before
        // the window closes, as a person taps a button a few times.
        std::function<bool(const BotAction&)> again;
    };

    BotErrand(BotAction action, Hooks hooks);

    // One step. `tapped` is set when the step put a finger on the screen.
    Status Step(BotWorld& world, BotActuator& hands, double now, bool& tapped);

    const BotAction& Action() const { return _action; }
    // Whether the level has the button and the window this errand goes through.
    static bool Possible(const BotAction& action, const BotWorld& world);

private:
    enum class Phase { Open, Opening, Choose, Pay, Paid, Close, Closing };

    struct Parts {
        GameObject* openButton = nullptr;
        UpgradeWindowBase* window = nullptr;
        UpgradableElementMath* math = nullptr;
        CurrencyButton* price = nullptr;  // what the tap pays: the upgrade, or the desk's next kind
        int count = 0;                    // levels, or kinds at the desk
    };
    static Parts Find(const BotAction& action, const BotWorld& world);

    Status Wait(double now, double limit);

    BotAction _action;
    Hooks _hooks;
    std::shared_ptr<BotManagerErrand> _manager;
    Phase _phase = Phase::Open;
    double _since = -1;
    int _countBefore = 0;
    bool _bought = false;
};

}  // namespace pv
