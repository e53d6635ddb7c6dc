#pragma once

#include "engine/Event.hpp"

namespace pv {

// A coin purchase button as its owner sees it (the interface's currency buttons provide it): the
// button spends the price and reports success; the owner grants what was bought.
class IPurchaseButton {
public:
    virtual ~IPurchaseButton() = default;
    virtual void SetPurchasePrice(double price) = 0;
    virtual Event<>& SuccessfulPurchase() = 0;
};

}  // namespace pv
