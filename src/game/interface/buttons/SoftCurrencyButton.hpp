#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"

namespace pv {

// A purchase with coins or bolts. It shows whether the balance covers the price (the arrow) or not
// (the insufficient-funds background), and shakes with a cue when a tap cannot pay.
class SoftCurrencyButton : public CurrencyButton {
public:
    static constexpr std::string_view PurchaseCue = "purchaseButton";
    static constexpr std::string_view InsufficientCoinsCue = "insufficientCoins";

    // Level data: "coins" or "bolts".
    std::string currency = "coins";
    Handle<GameObject> insufficientFundsBackground;
    Handle<GameObject> arrow;

    // The balance covers the price.
    bool IsActive() const;

    void Awake() override;
    std::string_view Sound() const override { return PurchaseCue; }
    void UpdateAvailability() override;
    void UpdateAffordability() override;

protected:
    Currency* SetCurrency() override;
};

}  // namespace pv
