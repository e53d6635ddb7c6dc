#pragma once

#include <string_view>

#include "engine/Event.hpp"
#include "engine/Handle.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/Button2D.hpp"
#include "game/world/IPurchaseButton.hpp"

namespace pv {

class Currency;
class CurrencyModule;

// A button that pays a price in one currency. It only spends and reports: whoever owns the thing
// being bought listens to OnSuccessfulPurchase and grants it. The price text follows the price; what
// shows affordability follows the currency's balance.
class CurrencyButton : public Button2D, public IPurchaseButton {
public:
    static constexpr std::string_view ShakeId = "InsufficientFundsAnimation";
    static constexpr float ShakeOffset = 0.4f;

    static inline CurrencyModule* _currencyModule = nullptr;

    // Level data.
    Handle<TextRenderer> upgradePriceText;

    Event<> OnPurchaseAttempt;
    Event<> OnSuccessfulPurchase;
    Event<> OnFailedPurchase;

    // Null until the wallet is there (or when the level names no currency it has).
    Currency* GetCurrency() const { return _currency; }

    double PurchasePrice() const { return _purchasePrice; }
    // A negative or non-finite price is refused with a log line and read as 0, which nobody can pay.
    void SetPurchasePrice(double price) override;
    bool IsDisabled() const { return _isDisabled; }
    void SetIsDisabled(bool disabled);

    void Start() override;
    void OnTap() override;
    // Writes the price; derived buttons show affordability as well.
    virtual void UpdateAvailability();
    // The balance moved and the price did not: only what shows affordability can change.
    virtual void UpdateAffordability() {}
    // The refusal of a tap that cannot pay: sideways and back; one shake at a time among all buttons.
    void InsufficientFundsAnimation();

    // IPurchaseButton.
    Event<>& SuccessfulPurchase() override { return OnSuccessfulPurchase; }

protected:
    // The currency this button pays with; asked once, when the wallet is first there.
    virtual Currency* SetCurrency() = 0;
    // Finds the currency and follows its balance, the first time the wallet is there; false while
    // there is no currency to pay with.
    bool EnsureCurrency();

private:
    Currency* _currency = nullptr;
    double _purchasePrice = 0;
    bool _isDisabled = false;
    bool _currencyMissing = false;
};

}  // namespace pv
