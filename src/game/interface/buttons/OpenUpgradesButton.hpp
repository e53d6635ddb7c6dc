#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"

namespace pv {

class CurrencyModule;
class InterfaceModule;
class UpgradableElementMath;

// The in-world button of an upgradable element (a stage's nests, a desk, the school): it shows the
// element's real level, an arrow while something there is affordable, and opens the element's
// upgrade window. The element's math is made anew at every location load, so the button listens to
// the element, which lives for the whole run, and reads the math when it refreshes.
class OpenUpgradesButton : public ActionButton {
public:
    static inline CurrencyModule* _currencyModule = nullptr;
    static inline InterfaceModule* _interfaceModule = nullptr;

    // Level data.
    Handle<TextRenderer> currentLevel;
    Handle<TextRenderer> buttonName;
    Handle<GameObject> lockedBackground;
    Handle<GameObject> arrow;

    // "Level: {0}".
    void SetLevel(int value);
    void SetMaxed();
    void SetAvailability(bool isActive);

    // Null while the element's location gives it no balance.
    virtual UpgradableElementMath* Math() const = 0;
    // Something behind this button can be bought now.
    virtual bool IsAvailable() const;
    virtual void OpenUpgrades() = 0;

    void UpdateLevel();
    void UpdateAvailability();

    // Hooks.
    void OnGameReady();
    void OnLocationReady();

protected:
    // Subscribes the refreshes to the element's events; called once, at game ready.
    virtual void BindElement() = 0;
    // Subscribes UpdateAvailability to the coin balance.
    void FollowCoins();

private:
    bool _bound = false;
};

}  // namespace pv
