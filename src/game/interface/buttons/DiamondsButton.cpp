/*
 * Sends a failed diamond purchase on to RedirectToShop.
 */
#include "game/interface/buttons/DiamondsButton.hpp"

#include "engine/Log.hpp"
#include "game/economy/CurrencyModule.hpp"

namespace pv {

void DiamondsButton::Awake() {
    CurrencyButton::Awake();
    OnFailedPurchase.Subscribe(Life(), [this] { RedirectToShop(); });
}

// Needs the module to be set; EnsureCurrency tests that before it calls this.
Currency* DiamondsButton::SetCurrency() { return &_currencyModule->Diamonds(); }

void DiamondsButton::RedirectToShop() { Log::Info("Redirect to shop"); }

}  // namespace pv
