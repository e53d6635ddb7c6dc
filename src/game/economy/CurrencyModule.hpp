#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/IModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/services/ICoinBalance.hpp"

namespace pv {

// The wallet: coins, diamonds and bolts.
class CurrencyModule : public IModule, public IInitializableModule, public ICoinBalance {
public:
    CurrencyModule();
    ~CurrencyModule() override;

    // Creates the three currencies (once) and makes the coins the upgrade math's paying balance.
    void Initialize() override;
    bool IsInitialized() const { return _coins != nullptr; }

    // Used before Initialize (a start-up order mistake), they create the wallet then, after an error line.
    Currency& Coins();
    Currency& Diamonds();
    Currency& Bolts();
    double CoinBalance() override { return Coins().Current(); }

    // "coins", "diamonds", "bolts", in that order.
    const std::vector<std::pair<std::string, Currency*>>& Currencies();
    // Null, after an error line, for a name that is none of the three (a level-data mistake).
    Currency* Find(const std::string& name);

private:
    void EnsureCreated();

    std::unique_ptr<Currency> _coins;
    std::unique_ptr<Currency> _diamonds;
    std::unique_ptr<Currency> _bolts;
    std::vector<std::pair<std::string, Currency*>> _currencies;
};

}  // namespace pv
