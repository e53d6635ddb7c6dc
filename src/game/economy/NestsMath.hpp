#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/economy/INestsStage.hpp"
#include "game/economy/NestsBalanceParameters.hpp"
#include "game/economy/UpgradableElementMath.hpp"

namespace pv {

// Level, upgrade prices, cycle times and nest prices of the nests of one stage.
class NestsMath : public UpgradableElementMath {
public:
    // Remote variables, filled once at start-up.
    static inline std::vector<std::vector<NestsBalanceParameters>> _nestsParams;  // by location, then stage
    static inline int _nestsMaxLevel = 0;
    static inline float _baseHatchingTime = 0;
    static inline float _minHatchingTime = 0;
    static inline float _baseGrowingUpTime = 0;
    static inline float _minGrowingUpTime = 0;
    static inline float _baseLayingTime = 0;
    static inline float _minLayingTime = 0;

    // The valid record of `stage` in `location`, or null with the reason (naming key and index) in
    // `problem`.
    static const NestsBalanceParameters* Params(int location, int stage, std::string& problem);
    // For the stage in the current location; null after one error line when the balance cannot serve it.
    static std::unique_ptr<NestsMath> Create(const INestsStage& stage);

    // Trusts `params` (Create checks it). The stage must outlive the calculator (it owns it).
    NestsMath(const INestsStage& stage, int location, NestsBalanceParameters params);

    std::string LevelSaveKey() const override { return _levelSaveKey; }
    std::string UpgradeMethodSaveKey() const override { return "nests_upgrade_method"; }
    int MaxLevel() const override { return _nestsMaxLevel; }
    const ICurrencyBalance* Currency() const override { return CoinsSource(); }
    std::string Name() const override { return _name; }

    // The location's records, or null if the list has changed under it.
    const std::vector<NestsBalanceParameters>* CurrentParams() const;
    const NestsBalanceParameters& BalanceParams() const { return _params; }

    float HatchingTime() const { return GetHatchingTime(Level()); }
    float GrowingUpTime() const { return GetGrowingUpTime(Level()); }
    float LayingTime() const { return GetLayingTime(Level()); }
    float GetHatchingTime(int level) const;
    float GetGrowingUpTime(int level) const;
    float GetLayingTime(int level) const;

    // Price of the next nest of the stage.
    double NestNestPrice() const { return GetNestPrice(_stage.PurchasedNests()); }
    // Unaffordable (infinite, after one error line) when the list has no such entry.
    double GetNestPrice(int index) const;

private:
    const INestsStage& _stage;
    int _location;
    NestsBalanceParameters _params;
    std::string _levelSaveKey;
    std::string _name;
};

}  // namespace pv
