#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/TextRenderer.hpp"
#include "game/economy/CoinThreshold.hpp"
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
    // The coins from which something behind this button can be bought.
    virtual CoinThreshold AvailableFrom() const;
    virtual void OpenUpgrades() = 0;

    void UpdateLevel();
    // Reads the prices again (a level, a mode, a location or a bird changed), then shows the arrow.
    void UpdateAvailability();

    // Hooks.
    void OnGameReady();
    void OnLocationReady();

protected:
    // Subscribes the refreshes to the element's events; called once, at game ready.
    virtual void BindElement() = 0;
    // Follows the coin balance: a payout alone moves no price, so it is held against the kept one.
    void FollowCoins();

private:
    // Holds the coins against the kept threshold.
    void ShowAvailability();

    CoinThreshold _availableFrom;
    bool _bound = false;
};

}  // namespace pv
