#pragma once

#include <cmath>
#include <limits>

namespace pv {

// The balance from which a "can be bought" answer is true. A view keeps it between the changes that
// move a price (a level, a mode, a location, a bird bought), so a payout costs one comparison and the
// view is touched only when the answer flips.
struct CoinThreshold {
    double at = std::numeric_limits<double>::infinity();
    // The balance must pass `at`, not just reach it.
    bool strict = true;

    // No balance is enough.
    static CoinThreshold Never() { return {}; }
    // balance >= price; a NaN price is never reached, as the comparison it stands for.
    static CoinThreshold From(double price) { return std::isnan(price) ? Never() : CoinThreshold{price, false}; }
    // balance > price.
    static CoinThreshold Above(double price) { return std::isnan(price) ? Never() : CoinThreshold{price, true}; }

    bool Covers(double balance) const { return strict ? balance > at : balance >= at; }

    // Either one is enough: the lower one, and at a tie the one that is reached rather than passed.
    CoinThreshold Or(CoinThreshold other) const {
        if (other.at < at) return other;
        if (at < other.at) return *this;
        return {at, strict && other.strict};
    }
};

}  // namespace pv
