#pragma once

#include <cstdint>

#include "engine/Component.hpp"
#include "engine/DateTime.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/TimeSpan.hpp"
#include "game/economy/CoinThreshold.hpp"
#include "game/world/ITapButton.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class CurrencyModule;
class ExperienceModule;
class ManagerBase;

// The in-world badge on a manager: its level, whether it is hired, its booster state and a reminder
// when it can be hired. Refreshes itself on every change that can move what it shows, and only the
// parts that change can move: a payout the reminder, the clock the booster's parts.
class ManagerViewBase : public Component {
public:
    static inline ExperienceModule* _experienceModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;

    // Level data.
    Handle<TextRenderer> level;
    Handle<TextRenderer> cooldown;
    Handle<TextRenderer> boosterTimeLeft;
    Handle<GameObject> lockedContainer;
    Handle<GameObject> unlockedContainer;
    Handle<GameObject> cooldownContainer;
    Handle<GameObject> activeBoosterContainer;
    InterfaceRef<ITapButton> activateBoosterButton;
    InterfaceRef<ITapButton> openWindowButton;
    Handle<GameObject> reminderIcon;

    // The manager on the same object; null (after one error line) when there is none.
    virtual ManagerBase* Manager() const = 0;

    // "Lvl: {level}/{highest}".
    void RefreshLevel();
    // Everything but the level, the hire terms read anew.
    void RefreshBadge();

protected:
    // Game ready: binds the buttons and the refreshes.
    void BindBadge();
    // The manager window for this manager is asked for.
    virtual void RequestWindow() = 0;

private:
    // What a refresh reads anew: everything (an event of the manager, the rank, the location), the
    // hire and the booster's end with the clock (the badge's second), or only the balance and the
    // clock (a payout).
    enum class Reads { All, Clock, Coins };
    // Hired or not, the reminder, then the booster's parts.
    void Refresh(Reads reads);
    // The coins against the kept terms.
    void RefreshReminder();
    // Writes a time left unless it shows the second last written.
    static void WriteTime(const Handle<TextRenderer>& text, TimeSpan left, int64_t& shown);

    // The coins from which the reminder shows: the hire price once the rank is reached. The price
    // changes only with the location and the rank has its own event, so a payout reads neither.
    CoinThreshold _reminderFrom;
    bool _hired = false;
    DateTime _boosterEnd;
    // The whole seconds the time texts show; none yet.
    int64_t _cooldownShown = -1;
    int64_t _boosterTimeShown = -1;
    bool _bound = false;
};

}  // namespace pv
