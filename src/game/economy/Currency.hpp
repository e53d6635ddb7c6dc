#pragma once

#include <cstdint>
#include <string>

#include "engine/Event.hpp"
#include "game/core/SaveSlot.hpp"
#include "game/economy/ICurrencyBalance.hpp"

namespace pv {

// One currency. The balance lives in the save store and is read from it on every access, so the
// save is the single source of truth. The displayed amount is what counters show; it usually equals
// the balance but may trail it so that a gain can be booked now and shown later.
class Currency : public ICurrencyBalance {
public:
    static constexpr double DefaultAmount = 10;

    // Raised after the stored balance is written.
    Event<> OnCurrentAmountChange;
    // Raised after the displayed amount changes.
    Event<> OnDisplayedAmountChange;

    // The save key is "current_" + name; the displayed amount starts at the stored balance.
    explicit Currency(const std::string& name);

    // The stored balance (global key, default 10). Read through the save's cached entry once it is
    // known: every listener of a payout asks for it.
    double Current() const override;
    // Writes the balance, then raises OnCurrentAmountChange. A NaN is refused with a log line.
    void SetCurrent(double value);

    double Displayed() const { return _displayed; }
    void SetDisplayed(double value);

    // Amounts of zero or less are ignored. The balance tops out at the largest double.
    void Add(double amount, bool instantRefresh);
    // False, with nothing changed or raised, when the amount is not positive or not affordable.
    bool Spend(double amount);

    const std::string& SaveKey() const { return _saveKey; }

private:
    std::string _saveKey;
    double _displayed = 0;
    // Every listener of a payout asks for the balance.
    SaveSlot<double> _balance;
};

}  // namespace pv
