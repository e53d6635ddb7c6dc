#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/Event.hpp"
#include "engine/Log.hpp"
#include "game/core/SaveSlot.hpp"
#include "game/core/UpgradeMethod.hpp"
#include "game/economy/CoinThreshold.hpp"
#include "game/economy/ICurrencyBalance.hpp"
#include "game/economy/UpgradeInfo.hpp"

namespace pv {

// Level, buying mode and upgrade prices of one upgradable element (the nests of a stage, a reception
// desk, the flying school). Level and mode live in the save store only, so two calculators with the
// same keys agree. It never spends: the purchase button spends the price, then the caller calls
// Upgrade with the level count it noted before spending.
class UpgradableElementMath {
public:
    virtual ~UpgradableElementMath() = default;
    UpgradableElementMath(const UpgradableElementMath&) = delete;
    UpgradableElementMath& operator=(const UpgradableElementMath&) = delete;

    Event<> OnLevelChange;
    // After OnLevelChange, with the number of levels just bought.
    Event<int> OnLevelChangeParam;
    Event<> OnUpgradeMethodChange;

    virtual std::string LevelSaveKey() const = 0;
    virtual std::string UpgradeMethodSaveKey() const = 0;
    virtual int MaxLevel() const = 0;
    // The paying currency; null while none is wired (the balance then reads 0).
    virtual const ICurrencyBalance* Currency() const = 0;
    virtual std::string Name() const = 0;

    // Starts at 1. A stored level below 1 (a damaged save) reads as 1.
    int Level() const;
    // Saved at once; raises nothing.
    void SetLevel(int level);
    // Always a global key, even for per-location levels.
    pv::UpgradeMethod UpgradeMethod() const;
    // Saves the mode, then raises OnUpgradeMethodChange.
    void SetUpgradeMethod(pv::UpgradeMethod method);

    bool IsMaxed() const { return Level() >= MaxLevel(); }
    bool CanUpgrade() const;
    // The balance from which CanUpgrade holds, in either mode (Max always offers the next level):
    // the next level's price, or never when maxed or when no currency pays.
    CoinThreshold UpgradableFrom() const;

    // From `level` to `level` + 1; unaffordable (infinite) for a level the table does not cover.
    double GetUpgradePrice(int level) const;
    // Up to amountOfLevels levels, never past MaxLevel, whatever the balance.
    UpgradeInfo GetSpecificUpgradePrice(int amountOfLevels) const;
    // One level always (affordable or not), then as many more as the balance covers; (0, 0) at the top.
    UpgradeInfo GetMaxAvailableUpgrade() const;
    UpgradeInfo GetUpgradeInformation(pv::UpgradeMethod method) const;
    UpgradeInfo GetUpgradeInformation() const { return GetUpgradeInformation(UpgradeMethod()); }

    // Adds the levels (no checks, no spending), then raises OnLevelChange and OnLevelChangeParam.
    void Upgrade(int amountOfUpgrades);

    const std::vector<double>& UpgradePrices() const { return _upgradePrices; }

    // The coins every calculator pays with, until the currency module is wired in.
    static void SetCoinsSource(const ICurrencyBalance* coins) { _coins = coins; }
    static const ICurrencyBalance* CoinsSource() { return _coins; }

protected:
    explicit UpgradableElementMath(bool isGlobal) : _isGlobal(isGlobal) {}

    // Entry 0 is startPrice (level 1 to 2); each next entry is the previous one times the growth rate
    // of the record keyed by that level, or of the last record passed. Only upgradesGrowthRate is read.
    template <class Record>
    void CalculateUpgradesPrices(const std::map<int, Record>& parameters, double startPrice) {
        const int count = std::max(1, MaxLevel());
        _upgradePrices.assign(static_cast<size_t>(count), std::numeric_limits<double>::infinity());
        _upgradePrices[0] = startPrice;
        if (parameters.empty()) {
            Log::Error("[Upgrade] " + Name() +
                       " has no upgrade parameters; only its first upgrade has a price");
            return;
        }
        const Record* current = &parameters.begin()->second;
        for (int i = 0; i + 1 < count; ++i) {
            auto next = parameters.find(i + 2);
            if (next != parameters.end()) current = &next->second;
            _upgradePrices[static_cast<size_t>(i) + 1] =
                _upgradePrices[static_cast<size_t>(i)] * static_cast<double>(current->upgradesGrowthRate);
        }
    }

    // Logs the first problem of this calculator only once, so per-frame reads do not flood the log.
    void ReportOnce(const std::string& problem) const;

    std::vector<double> _upgradePrices;
    const bool _isGlobal;

private:
    double Balance() const;

    mutable bool _reported = false;
    mutable SaveSlot<int> _level;
    static inline const ICurrencyBalance* _coins = nullptr;
};

}  // namespace pv
