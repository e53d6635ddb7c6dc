#pragma once

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/TextRenderer.hpp"
#include "game/world/ITapButton.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class CurrencyModule;
class ExperienceModule;
class ManagerBase;

// The in-world badge on a manager: its level, whether it is hired, its booster state and a reminder
// when it can be hired. Refreshes itself on every change that can move what it shows.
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
    void RefreshBadge();

protected:
    // Game ready: binds the buttons and the refreshes.
    void BindBadge();
    // The manager window for this manager is asked for.
    virtual void RequestWindow() = 0;

private:
    bool _bound = false;
};

}  // namespace pv
