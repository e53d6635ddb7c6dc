/*
 * Keeps the level and buying mode of an upgradable element in the save store and prices its next
 * upgrades. Subclasses supply the keys, maximum level and currency, and fill the price table from
 * their constructors. Price queries start from the stored level and add up table entries; Upgrade
 * then stores the new level and tells the listeners.
 */
#include "game/economy/UpgradableElementMath.hpp"

#include "game/core/SaveModule.hpp"

namespace pv {

int UpgradableElementMath::Level() const {
    // The key is fixed once the calculator is built; bound at the first read, when it can be asked.
    if (!_level.Bound()) _level.Bind(LevelSaveKey(), _isGlobal);
    int level = _level.Load(1);
    if (level < 1) {
        ReportOnce("stored level " + std::to_string(level) + " is below 1; using 1");
        return 1;
    }
    return level;
}

void UpgradableElementMath::SetLevel(int level) {
    // Written under the same key and global flag that Level binds its slot to; the two must stay
    // in step.
    SaveModule::SaveValue<int>(LevelSaveKey(), level, _isGlobal);
}

pv::UpgradeMethod UpgradableElementMath::UpgradeMethod() const {
    return SaveModule::LoadGlobalValue<pv::UpgradeMethod>(UpgradeMethodSaveKey(), pv::UpgradeMethod::One);
}

void UpgradableElementMath::SetUpgradeMethod(pv::UpgradeMethod method) {
    SaveModule::SaveGlobalValue<pv::UpgradeMethod>(UpgradeMethodSaveKey(), method);
    OnUpgradeMethodChange.Invoke();
}

bool UpgradableElementMath::CanUpgrade() const {
    // Must come first: at the top level the offer is zero levels for a price of 0, which a balance
    // of 0 would cover.
    if (IsMaxed()) return false;
    return Balance() >= GetUpgradeInformation().price;
}

CoinThreshold UpgradableElementMath::UpgradableFrom() const {
    const int level = Level();
    if (level >= MaxLevel() || Currency() == nullptr) return CoinThreshold::Never();
    return CoinThreshold::From(GetUpgradePrice(level));
}

double UpgradableElementMath::GetUpgradePrice(int level) const {
    // Entry 0 is the step from level 1 to 2, so level L reads entry L - 1.
    if (level < 1 || static_cast<size_t>(level) > _upgradePrices.size()) {
        ReportOnce("no upgrade price for level " + std::to_string(level));
        return std::numeric_limits<double>::infinity();
    }
    return _upgradePrices[static_cast<size_t>(level) - 1];
}

UpgradeInfo UpgradableElementMath::GetSpecificUpgradePrice(int amountOfLevels) const {
    const int level = Level();
    const int maxLevel = MaxLevel();
    UpgradeInfo info;
    // At level 8 of 10, a request for 5 levels adds the prices of levels 8 and 9 and returns 2
    // levels.
    while (info.levels < amountOfLevels && level + info.levels < maxLevel) {
        info.price += GetUpgradePrice(level + info.levels);
        ++info.levels;
    }
    return info;
}

UpgradeInfo UpgradableElementMath::GetMaxAvailableUpgrade() const {
    const int level = Level();
    const int maxLevel = MaxLevel();
    if (level >= maxLevel) return {};
    const double balance = Balance();
    UpgradeInfo info{1, GetUpgradePrice(level)};
    while (level + info.levels < maxLevel) {
        const double next = GetUpgradePrice(level + info.levels);
        // With a balance of 50 and next prices of 10, 20 and 40, the second level fits at 30 but
        // the third would need 70, so the offer is 2 levels for 30.
        if (!(balance >= info.price + next)) break;
        info.price += next;
        ++info.levels;
    }
    return info;
}

UpgradeInfo UpgradableElementMath::GetUpgradeInformation(pv::UpgradeMethod method) const {
    // Any mode other than Max is priced as a single level.
    return method == pv::UpgradeMethod::Max ? GetMaxAvailableUpgrade() : GetSpecificUpgradePrice(1);
}

void UpgradableElementMath::Upgrade(int amountOfUpgrades) {
    // Saved before the events, so listeners find the new level in the store. Level corrects a
    // damaged value first: a stored 0 raised by one becomes 2.
    SetLevel(Level() + amountOfUpgrades);
    OnLevelChange.Invoke();
    OnLevelChangeParam.Invoke(amountOfUpgrades);
}

double UpgradableElementMath::Balance() const {
    if (const ICurrencyBalance* currency = Currency()) return currency->Current();
    ReportOnce("no paying currency is wired; nothing is affordable");
    return 0;
}

void UpgradableElementMath::ReportOnce(const std::string& problem) const {
    // One flag serves all problems of this calculator, so after the first message a different
    // problem is not logged either.
    if (_reported) return;
    _reported = true;
    Log::Error("[Upgrade] " + Name() + ": " + problem);
}

}  // namespace pv
