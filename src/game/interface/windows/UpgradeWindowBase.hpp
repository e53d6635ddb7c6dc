#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"

namespace pv {

class ActionButton;
class CurrencyButton;
class CurrencyModule;
class UpgradableElementMath;
class UpgradeMethodSwitch;

// What the nests, reception and school upgrade windows share: the title with the level, the number of
// levels offered ("x3") and their total price on a coin button, the one/max switch, and the purchase.
// While it is open the offer follows the balance live; the levels granted are the ones the player saw
// when tapping, since paying changes the balance (and so the offer) before the success arrives.
class UpgradeWindowBase : public InterfaceWindow {
public:
    static inline CurrencyModule* _currencyModule = nullptr;

    // Level data.
    Handle<ActionButton> exitButton;
    Handle<CurrencyButton> upgradeButton;
    Handle<TextRenderer> upgradeMultiplier;
    Handle<TextRenderer> header;
    Handle<UpgradeMethodSwitch> upgradeMethodSwitch;

    // The element's math shown; null while none is set.
    virtual UpgradableElementMath* Math() const = 0;
    virtual std::string WindowTitle() const = 0;
    // Refreshes everything shown; nothing while the window is not in front.
    virtual void LoadData();
    // Stop and start following the math's level and mode.
    virtual void ClearListeners();
    virtual void RegisterListeners();

    void Initialize() override;
    void Open(std::function<void()> onAnimationFinished = {}) override;
    void Close(std::function<void()> onAnimationFinished = {}) override;

    int NextLevel() const;
    int AmountOfUpgrades() const { return _amountOfUpgrades; }
    double UpgradesCost() const { return _upgradesCost; }
    ActionButton* ExitButton() const;
    CurrencyButton* UpgradeButton() const;

protected:
    void SetUpgradeAttempt() { _upgradeAttempt = true; }
    void OnUpgrade();

private:
    double _upgradesCost = 0;
    int _amountOfUpgrades = 0;
    int _attemptedAmountOfUpgrades = 0;
    bool _upgradeAttempt = false;
    bool _purchasedUpgrade = false;
    Subscription _levelChange;
    Subscription _methodChange;
};

}  // namespace pv
