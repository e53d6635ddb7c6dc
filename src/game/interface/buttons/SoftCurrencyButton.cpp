/*
 * Keeps the arrow and the insufficient-funds background in step with whether the balance covers
 * the price. Awake hooks the shake and the cue to failed purchases, and UpdateAvailability ends by
 * refreshing the affordability view.
 */
#include "game/interface/buttons/SoftCurrencyButton.hpp"

#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/world/ViewHelpers.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {

using view::Show;

void SoftCurrencyButton::Awake() {
    CurrencyButton::Awake();
    OnFailedPurchase.Subscribe(Life(), [this] { InsufficientFundsAnimation(); });
    OnFailedPurchase.Subscribe(Life(), [] { WorldFeedback::PlaySfx(InsufficientCoinsCue); });
}

Currency* SoftCurrencyButton::SetCurrency() { return _currencyModule->Find(currency); }

// An exact balance counts as enough, and a currency that was not found counts as unaffordable.
bool SoftCurrencyButton::IsActive() const {
    const Currency* paying = GetCurrency();
    return paying != nullptr && paying->Current() >= PurchasePrice();
}

void SoftCurrencyButton::UpdateAvailability() {
    CurrencyButton::UpdateAvailability();
    UpdateAffordability();
}

void SoftCurrencyButton::UpdateAffordability() {
    // A disabled button looks unaffordable whatever the balance.
    if (IsDisabled()) {
        Show(insufficientFundsBackground, true);
        Show(arrow, false);
        return;
    }
    const bool active = IsActive();
    Show(insufficientFundsBackground, !active);
    Show(arrow, active);
}

}  // namespace pv
