/*
 * Keeps a saved balance beside a displayed amount held in memory. Add and Spend turn away unusable
 * amounts, then write through SetCurrent, which saves before it raises its event. Spend lowers
 * both amounts, while Add raises the displayed one only when asked.
 */
#include "game/economy/Currency.hpp"

#include <cmath>
#include <limits>

#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {
namespace {

// A sum past the largest double is held at the largest double, which the short format shows as MAX.
double Capped(double value) {
    constexpr double largest = std::numeric_limits<double>::max();
    return value > largest ? largest : value;
}

}  // namespace

// _saveKey must stay declared before _balance in the class, since members are built in that order
// and _balance takes the finished key.
Currency::Currency(const std::string& name) : _saveKey("current_" + name), _balance(_saveKey, true) {
    _displayed = Current();
    OnDisplayedAmountChange.Invoke();
}

double Currency::Current() const { return _balance.Load(DefaultAmount); }

void Currency::SetCurrent(double value) {
    if (std::isnan(value)) {
        Log::Error("[Currency] Refused to set " + _saveKey + " to NaN; the balance stays as it was");
        return;
    }
    SaveModule::SaveGlobalValue<double>(_saveKey, value);
    OnCurrentAmountChange.Invoke();
}

void Currency::SetDisplayed(double value) {
    _displayed = value;
    OnDisplayedAmountChange.Invoke();
}

void Currency::Add(double amount, bool instantRefresh) {
    if (std::isnan(amount) || std::isinf(amount)) {
        Log::Error("[Currency] Refused to add a non-finite amount to " + _saveKey);
        return;
    }
    if (amount <= 0) return;
    SetCurrent(Capped(Current() + amount));
    // Adds to the displayed amount instead of copying the balance, so a gain still to be shown
    // stays hidden: balance 100 and displayed 80 become 110 and 90 after adding 10.
    if (instantRefresh) SetDisplayed(Capped(_displayed + amount));
}

bool Currency::Spend(double amount) {
    if (std::isnan(amount)) {
        Log::Error("[Currency] Refused to spend a NaN amount of " + _saveKey);
        return false;
    }
    const double current = Current();
    // Spending the exact balance is allowed and leaves 0; a price of 0 returns false.
    if (amount <= 0 || amount > current) return false;
    SetCurrent(current - amount);
    SetDisplayed(_displayed - amount);
    return true;
}

}  // namespace pv
