/*
 * Splits the arrow's refresh in two: UpdateAvailability reads the prices and keeps the resulting
 * threshold, and ShowAvailability holds the coins against it, so a change of balance needs no
 * price math. OnGameReady subscribes once; OnLocationReady then refreshes the level and the arrow
 * for the location's new math.
 */
#include "game/interface/buttons/OpenUpgradesButton.hpp"

#include <string>

#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/UpgradableElementMath.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {

void OpenUpgradesButton::SetLevel(int value) { view::Write(currentLevel, "Level: " + std::to_string(value)); }

void OpenUpgradesButton::SetMaxed() { view::Write(currentLevel, "MAX"); }

void OpenUpgradesButton::SetAvailability(bool isActive) {
    view::Show(lockedBackground, !isActive);
    view::Show(arrow, isActive);
}

CoinThreshold OpenUpgradesButton::AvailableFrom() const {
    const UpgradableElementMath* math = Math();
    return math != nullptr ? math->UpgradableFrom() : CoinThreshold::Never();
}

// Without a math the text keeps what it last showed.
void OpenUpgradesButton::UpdateLevel() {
    const UpgradableElementMath* math = Math();
    if (math == nullptr) return;
    if (math->IsMaxed())
        SetMaxed();
    else
        SetLevel(math->Level());
}

void OpenUpgradesButton::UpdateAvailability() {
    // The call is virtual, so a derived button can add further offers to the kept threshold.
    _availableFrom = AvailableFrom();
    ShowAvailability();
}

void OpenUpgradesButton::ShowAvailability() {
    // The balance the calculators pay with (the wallet's coins once it is there).
    const ICurrencyBalance* coins = UpgradableElementMath::CoinsSource();
    // With no source of coins the button reads as unaffordable.
    SetAvailability(coins != nullptr && _availableFrom.Covers(coins->Current()));
}

void OpenUpgradesButton::FollowCoins() {
    if (_currencyModule != nullptr)
        _currencyModule->Coins().OnCurrentAmountChange.Subscribe(Life(), [this] { ShowAvailability(); });
}

void OpenUpgradesButton::OnGameReady() {
    // A second round of subscriptions would make one tap call OpenUpgrades twice.
    if (_bound) return;
    _bound = true;
    OnTapAction.Subscribe(Life(), [this] { OpenUpgrades(); });
    BindElement();
    FollowCoins();
}

void OpenUpgradesButton::OnLocationReady() {
    UpdateAvailability();
    UpdateLevel();
}

}  // namespace pv
