#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/economy/FlyingSchoolBalanceParameters.hpp"
#include "game/economy/UpgradableElementMath.hpp"

namespace pv {

// Level, upgrade prices, graduate profit, bus speed and learning time of a location's flying school.
class FlyingSchoolMath : public UpgradableElementMath {
public:
    // Remote variables, filled once at start-up.
    static inline std::vector<FlyingSchoolBalanceParameters> _balanceParams;  // by location
    static inline int _flyingSchoolMaxLevel = 0;
    static inline float _baseBusSpeedPerUnit = 0;
    static inline float _maxBusSpeedPerUnit = 0;
    static inline float _baseLearningTime = 0;
    static inline float _minLearningTime = 0;

    static const FlyingSchoolBalanceParameters* Params(int location, std::string& problem);
    // For the current location; null after one error line when the balance cannot serve it.
    static std::unique_ptr<FlyingSchoolMath> Create();

    // Trusts `params` (Create checks it).
    explicit FlyingSchoolMath(FlyingSchoolBalanceParameters params);

    std::string LevelSaveKey() const override { return "flying_school_level"; }
    std::string UpgradeMethodSaveKey() const override { return "flying_school_upgrade_method"; }
    int MaxLevel() const override { return _flyingSchoolMaxLevel; }
    const ICurrencyBalance* Currency() const override { return CoinsSource(); }
    std::string Name() const override { return "flying_school"; }

    const FlyingSchoolBalanceParameters& CurrentBalanceParams() const { return _params; }

    // Before the global booster.
    double Profit() const { return GetProfit(Level()); }
    double GetProfit(int level) const;
    // World units per second.
    float BusSpeedPerUnit() const { return GetBusSpeedPerUnit(Level()); }
    float GetBusSpeedPerUnit(int level) const;
    float LearningTime() const { return GetLearningTime(Level()); }
    float GetLearningTime(int level) const;

    void CalculateBaseValues();
    const std::vector<double>& Profits() const { return _profits; }

private:
    FlyingSchoolBalanceParameters _params;
    std::vector<double> _profits;
};

}  // namespace pv
