#pragma once

#include "game/interface/buttons/CurrencyButton.hpp"

namespace pv {

// A purchase with diamonds. There is no shop to send a player short of diamonds to yet, so a failed
// purchase only says where it would go.
class DiamondsButton : public CurrencyButton {
public:
    void Awake() override;
    void RedirectToShop();

protected:
    Currency* SetCurrency() override;
};

}  // namespace pv
