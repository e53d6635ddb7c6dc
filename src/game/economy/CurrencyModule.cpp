/*
 * Owns the three currencies and hands them out by reference or by name. Initialize creates them
 * once, lists them for lookup and makes the coins the source that the upgrade math reads. The
 * accessors go through EnsureCreated, so an early call creates the wallet instead of dereferencing
 * null.
 */
#include "game/economy/CurrencyModule.hpp"

#include "engine/Log.hpp"
#include "game/economy/UpgradableElementMath.hpp"

namespace pv {

CurrencyModule::CurrencyModule() = default;

// The source is cleared only if it is still this module's coins, so one set by someone else since
// then is kept.
CurrencyModule::~CurrencyModule() {
    // The upgrade math must not keep reading coins that are gone.
    if (_coins && UpgradableElementMath::CoinsSource() == _coins.get())
        UpgradableElementMath::SetCoinsSource(nullptr);
}

void CurrencyModule::Initialize() {
    if (IsInitialized()) return;  // listeners may already hold the currencies
    _coins = std::make_unique<Currency>("coins");
    _diamonds = std::make_unique<Currency>("diamonds");
    _bolts = std::make_unique<Currency>("bolts");
    // These pointers do not own anything; they stay valid because Initialize does not replace the
    // currencies once they exist.
    _currencies = {{"coins", _coins.get()}, {"diamonds", _diamonds.get()}, {"bolts", _bolts.get()}};
    UpgradableElementMath::SetCoinsSource(_coins.get());
}

void CurrencyModule::EnsureCreated() {
    if (IsInitialized()) return;
    Log::Error("[Currency] The wallet was used before CurrencyModule.Initialize; creating it now");
    Initialize();
}

Currency& CurrencyModule::Coins() {
    EnsureCreated();
    return *_coins;
}

Currency& CurrencyModule::Diamonds() {
    EnsureCreated();
    return *_diamonds;
}

Currency& CurrencyModule::Bolts() {
    EnsureCreated();
    return *_bolts;
}

const std::vector<std::pair<std::string, Currency*>>& CurrencyModule::Currencies() {
    EnsureCreated();
    return _currencies;
}

// The match is exact, so "Coins" is not found; callers must handle the null.
Currency* CurrencyModule::Find(const std::string& name) {
    EnsureCreated();
    for (const auto& [key, currency] : _currencies)
        if (key == name) return currency;
    Log::Error("[Currency] No currency named \"" + name + "\"; use coins, diamonds or bolts");
    return nullptr;
}

}  // namespace pv
