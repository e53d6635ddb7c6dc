#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/Subscription.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"

namespace pv {

class ActionButton;
class CurrencyButton;
class ExperienceModule;
class ManagerBase;

// What the stage manager and the school manager windows share: the hire (once the rank allows it), the
// level with the work speed and its next gain, the upgrade, and the booster with its running time or
// cool-down. The window follows the shown manager's events and refreshes once a second while in front.
class ManagerWindowBase : public InterfaceWindow {
public:
    static inline ExperienceModule* _experienceModule = nullptr;

    // Level data.
    Handle<ActionButton> exitButton;
    Handle<TextRenderer> header;
    Handle<GameObject> unlockedContainer;
    Handle<GameObject> lockedContainer;
    Handle<TextRenderer> unlockRank;
    Handle<CurrencyButton> hireButton;  // its parent is the hire block
    Handle<TextRenderer> workSpeedBonus;
    Handle<TextRenderer> boosterDuration;
    Handle<TextRenderer> boosterCooldown;
    Handle<ActionButton> activateBoosterButton;  // its parent is the booster block
    Handle<SpriteRenderer> activeBoosterIcon;
    Handle<TextRenderer> activeBoosterState;
    std::map<bool, std::string> boosterIcons;  // booster running (true) or cooling down (false)
    Handle<TextRenderer> level;
    Handle<CurrencyButton> upgradeButton;

    // The manager shown; null while there is none.
    virtual ManagerBase* Shown() const = 0;
    // The rank reached allows the shown manager's hire.
    bool CanUnlock() const;
    // Refreshes everything shown; nothing while the window is not in front.
    virtual void LoadData();

    ActionButton* ExitButton() const;
    CurrencyButton* HireButton() const;
    CurrencyButton* UpgradeButton() const;
    ActionButton* BoosterButton() const;

    void Update(float dt) override;

protected:
    virtual std::string Title(const ManagerBase& manager) const = 0;
    // What only one of the windows shows.
    virtual void LoadOwnData(const ManagerBase&) {}

    // Game ready: the buttons, and the refresh once a second for the rest of the run.
    void BindButtons();
    // LoadData on the manager's level, hire and booster events, and on no one else's.
    void Follow(ManagerBase* manager);

private:
    // A purchase landed: both price buttons rest until the next frame, so a second finger in the
    // same frame does not pay again.
    void Settle();
    bool Settling() const;

    bool _bound = false;
    int64_t _purchaseFrame = -1;
    Subscription _levelChanged;
    Subscription _unlocked;
    Subscription _boosterChanged;
};

}  // namespace pv
