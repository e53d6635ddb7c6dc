#pragma once

namespace pv {

// What the upgrade math needs of the currency that pays: its stored balance.
class ICurrencyBalance {
public:
    virtual ~ICurrencyBalance() = default;
    virtual double Current() const = 0;
};

}  // namespace pv
