#pragma once

namespace pv {

// What the progression events send of the wallet: the coin balance. The wallet lives above the
// services, so they read it through this.
class ICoinBalance {
public:
    virtual ~ICoinBalance() = default;
    virtual double CoinBalance() = 0;
};

}  // namespace pv
