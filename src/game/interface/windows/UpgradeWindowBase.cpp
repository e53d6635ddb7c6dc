/*
 * Keeps the upgrade offer in step with the balance, the level and the chosen method, and passes a
 * purchase on to the math. LoadData is the one refresh, reached from opening, coin changes, level
 * changes and method changes. A purchase goes from the attempt, which notes the amount, to the
 * success, which applies it. Math() may be null, and each method here that uses it allows for
 * that.
 */
#include "game/interface/windows/UpgradeWindowBase.hpp"

#include "engine/Log.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/UpgradableElementMath.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/interface/windows/UpgradeMethodSwitch.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {

ActionButton* UpgradeWindowBase::ExitButton() const { return exitButton.Get(); }
CurrencyButton* UpgradeWindowBase::UpgradeButton() const { return upgradeButton.Get(); }

// The level reached by buying the current offer: level 4 with three levels offered gives 7.
// Without a math the level counts as 1.
int UpgradeWindowBase::NextLevel() const {
    const UpgradableElementMath* math = Math();
    return (math != nullptr ? math->Level() : 1) + _amountOfUpgrades;
}

void UpgradeWindowBase::Initialize() {
    InterfaceWindow::Initialize();
    if (ActionButton* exit = exitButton.Get()) exit->OnTapAction.Subscribe(Life(), [this] { Close(); });
    if (CurrencyButton* buy = upgradeButton.Get()) {
        // If the tap came at "x3" and the payment shrinks the offer to "x1", OnUpgrade still
        // grants three.
        buy->OnPurchaseAttempt.Subscribe(Life(), [this] { _attemptedAmountOfUpgrades = _amountOfUpgrades; });
        buy->OnSuccessfulPurchase.Subscribe(Life(), [this] { OnUpgrade(); });
        buy->OnFailedPurchase.Subscribe(Life(), [this] { SetUpgradeAttempt(); });
    }
    // This subscription is made once for the window's life, while those on the math are renewed at
    // each opening.
    if (_currencyModule != nullptr)
        _currencyModule->Coins().OnCurrentAmountChange.Subscribe(Life(), [this] { LoadData(); });
}

void UpgradeWindowBase::Open(std::function<void()> onAnimationFinished) {
    // Asked before the base call changes the state; a call on an open window keeps its listeners
    // and purchase flags.
    const bool wasOpen = IsOpen();
    InterfaceWindow::Open(std::move(onAnimationFinished));
    if (wasOpen) return;
    // The element's math is made anew at every location load: follow the one there is now.
    RegisterListeners();
    _purchasedUpgrade = false;
    _upgradeAttempt = false;
    LoadData();
}

void UpgradeWindowBase::LoadData() {
    UpgradableElementMath* math = Math();
    if (!IsVisible() || math == nullptr) return;
    view::Write(header, WindowTitle());
    const UpgradeInfo offer = math->GetUpgradeInformation();
    _amountOfUpgrades = offer.levels;
    _upgradesCost = offer.price;
    const bool maxed = math->IsMaxed();
    // The multiplier's parent is switched, so everything else in that block hides with it.
    if (TextRenderer* multiplier = upgradeMultiplier.Get())
        if (GameObject* block = multiplier->GetGameObject().Parent()) block->SetActive(!maxed);
    CurrencyButton* buy = upgradeButton.Get();
    if (buy != nullptr) {
        buy->UpdateAvailability();
        buy->SetIsDisabled(maxed);
    }
    // At the top level nothing is offered, so the old multiplier and price texts are left
    // unwritten.
    if (maxed) return;
    view::Write(upgradeMultiplier, "x" + std::to_string(_amountOfUpgrades));
    if (buy != nullptr) buy->SetPurchasePrice(_upgradesCost);
}

void UpgradeWindowBase::OnUpgrade() {
    SetUpgradeAttempt();
    _purchasedUpgrade = true;
    if (UpgradableElementMath* math = Math()) math->Upgrade(_attemptedAmountOfUpgrades);
}

void UpgradeWindowBase::ClearListeners() {
    _levelChange.Unsubscribe();
    _methodChange.Unsubscribe();
}

void UpgradeWindowBase::RegisterListeners() {
    // Clearing first prevents double refreshes and lets go of the old math even when there is no
    // new one.
    ClearListeners();
    UpgradableElementMath* math = Math();
    if (math == nullptr) return;
    if (UpgradeMethodSwitch* toggle = upgradeMethodSwitch.Get()) toggle->SetMathParams(math);
    _levelChange = math->OnLevelChange.Subscribe([this] { LoadData(); });
    _methodChange = math->OnUpgradeMethodChange.Subscribe([this] { LoadData(); });
}

void UpgradeWindowBase::Close(std::function<void()> onAnimationFinished) {
    const bool wasVisible = IsVisible();
    InterfaceWindow::Close(std::move(onAnimationFinished));
    // Only a visit that ends without a purchase is logged.
    if (!wasVisible || _purchasedUpgrade) return;
    const UpgradableElementMath* math = Math();
    // Max is asked for explicitly, so the count does not depend on the player's one/max choice.
    const int available =
        math != nullptr && math->CanUpgrade() ? math->GetUpgradeInformation(UpgradeMethod::Max).levels : 0;
    Log::Info("Upgrade attempt: " + std::string(_upgradeAttempt ? "True" : "False") +
              " (available upgrades " + std::to_string(available) + ")");
}

}  // namespace pv
