#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/economy/IReceptionDesk.hpp"
#include "game/economy/ReceptionBalanceParameters.hpp"
#include "game/economy/UpgradableElementMath.hpp"

namespace pv {

// Level, upgrade prices, service profit, arrival and service times and bird prices of one desk.
class ReceptionMath : public UpgradableElementMath {
public:
    // Remote variables, filled once at start-up.
    static inline std::vector<std::vector<ReceptionBalanceParameters>>
        _receptionsParams;  // by location, stage
    static inline int _receptionMaxLevel = 0;
    static inline float birdProfitBonus = 0;
    static inline float _baseClientArrivalTime = 0;
    static inline float _minClientArrivalTime = 0;
    static inline float _baseServiceTime = 0;
    static inline float _minServiceTime = 0;

    static const ReceptionBalanceParameters* Params(int location, int stage, std::string& problem);
    // For the desk in the current location; null after one error line when the balance cannot serve it.
    static std::unique_ptr<ReceptionMath> Create(const IReceptionDesk& desk);

    // Trusts `params` (Create checks it). The desk must outlive the calculator (it owns it).
    ReceptionMath(const IReceptionDesk& desk, int location, ReceptionBalanceParameters params);

    std::string LevelSaveKey() const override { return _levelSaveKey; }
    std::string UpgradeMethodSaveKey() const override { return "reception_upgrade_method"; }
    int MaxLevel() const override { return _receptionMaxLevel; }
    const ICurrencyBalance* Currency() const override { return CoinsSource(); }
    std::string Name() const override { return _name; }

    const std::vector<ReceptionBalanceParameters>* CurrentParams() const;
    const ReceptionBalanceParameters& BalanceParams() const { return _params; }

    // Extra profit share for the kinds beyond the first (may be negative; the profit floors it at 0).
    float BirdsBonus() const;
    // Before the global booster.
    double ServiceProfit() const { return GetServiceProfit(Level()); }
    double GetServiceProfit(int level) const;
    float ClientArrivalTime() const { return GetClientArrivalTime(Level()); }
    float ServiceTime() const { return GetServiceTime(Level()); }
    float GetClientArrivalTime(int level) const;
    float GetServiceTime(int level) const;

    // 1 coin for the first kind; then the desk's list.
    double NextBirdPrice() const;
    // Unaffordable (infinite, after one error line) when the list has no such entry.
    double GetBirdPrice(int index) const;

    void CalculateBaseValues();
    const std::vector<double>& ServiceProfits() const { return _serviceProfits; }

private:
    const IReceptionDesk& _desk;
    int _location;
    ReceptionBalanceParameters _params;
    std::vector<double> _serviceProfits;
    std::string _levelSaveKey;
    std::string _name;
};

}  // namespace pv
