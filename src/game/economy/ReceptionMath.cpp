/*
 * Works out service profit, upgrade prices, bird prices and timings for one reception desk. Create
 * looks up and checks the balance, then the constructor builds two tables by level, one of upgrade
 * prices and one of service profits. Later calls read those tables and add what can change in
 * play, such as the bonus for unlocked birds, which is asked from the desk each time.
 */
#include "game/economy/ReceptionMath.hpp"

#include <algorithm>

#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/BalanceValidation.hpp"
#include "game/economy/CoreMath.hpp"

namespace pv {

const ReceptionBalanceParameters* ReceptionMath::Params(int location, int stage, std::string& problem) {
    return BalanceValidation::StageRecord(_receptionsParams, location, stage, "receptions_params", problem);
}

std::unique_ptr<ReceptionMath> ReceptionMath::Create(const IReceptionDesk& desk) {
    const int location = SaveModule::CurrentLocationId();
    std::string problem;
    const ReceptionBalanceParameters* record = Params(location, desk.StageIndex(), problem);
    if (record) {
        problem = BalanceValidation::First({
            BalanceValidation::MaxLevel(_receptionMaxLevel, "reception_max_level"),
            BalanceValidation::Time(_baseClientArrivalTime, "base_client_arrival_time"),
            BalanceValidation::Time(_minClientArrivalTime, "min_client_arrival_time"),
            BalanceValidation::Time(_baseServiceTime, "base_service_time"),
            BalanceValidation::Time(_minServiceTime, "min_service_time"),
        });
    }
    // Covers both a record that was not found and a failed check, so either way the caller gets
    // null and one log line.
    if (!problem.empty()) {
        Log::Error("[Balance] Reception of location " + std::to_string(location) + ", stage " +
                   std::to_string(desk.StageIndex()) + " cannot load: " + problem);
        return nullptr;
    }
    return std::make_unique<ReceptionMath>(desk, location, *record);
}

ReceptionMath::ReceptionMath(const IReceptionDesk& desk, int location, ReceptionBalanceParameters params)
    : UpgradableElementMath(false),
      _desk(desk),
      _location(location),
      _params(std::move(params)),
      _levelSaveKey("reception_" + std::to_string(desk.StageIndex()) + "_level"),
      _name("reception_" + std::to_string(desk.StageIndex())) {
    CalculateUpgradesPrices(_params.parameters, _params.baseUpgradePrice);
    // Needs _params, which the initialiser list has already filled by moving the argument; params
    // itself must not be read here.
    CalculateBaseValues();
}

void ReceptionMath::CalculateBaseValues() {
    // The table is sized by the maximum level at this moment. If that level or the balance changes
    // afterwards, the profits stay as they are until this is called again.
    _serviceProfits =
        CoreMath::CalculateValuesRange(_params.parameters, _params.baseServiceProfit, _receptionMaxLevel);
}

// Reads the shared list as it is now, whereas BalanceParams returns the copy taken when the
// calculator was built.
const std::vector<ReceptionBalanceParameters>* ReceptionMath::CurrentParams() const {
    if (_location < 0 || static_cast<size_t>(_location) >= _receptionsParams.size()) return nullptr;
    return &_receptionsParams[static_cast<size_t>(_location)];
}

float ReceptionMath::BirdsBonus() const {
    // With a bonus of 0.5 and three kinds unlocked this gives 0.5 * 2 = 1.0; with none unlocked it
    // gives -0.5.
    return birdProfitBonus * static_cast<float>(_desk.UnlockedBirdsCount() - 1);
}

// The table starts at level 1, so level L is read from entry L - 1. In a table of 10 entries,
// level 12 is clamped to 10 and reads entry 9, and level 0 reads entry 0.
double ReceptionMath::GetServiceProfit(int level) const {
    if (_serviceProfits.empty()) {
        ReportOnce("no service profit table");
        return 0;
    }
    // A level outside the table (a damaged save) earns the nearest level's profit.
    const size_t index =
        static_cast<size_t>(std::clamp(level, 1, static_cast<int>(_serviceProfits.size())) - 1);
    // A bonus of 1.0 doubles the profit, while -0.5 counts as 0 and leaves the table's value
    // unchanged.
    const float factor = 1.0f + std::max(0.0f, BirdsBonus());
    return _serviceProfits[index] * static_cast<double>(factor);
}

float ReceptionMath::GetClientArrivalTime(int level) const {
    return CoreMath::Interpolate(_baseClientArrivalTime, _minClientArrivalTime, level, _receptionMaxLevel);
}

float ReceptionMath::GetServiceTime(int level) const {
    return CoreMath::Interpolate(_baseServiceTime, _minServiceTime, level, _receptionMaxLevel);
}

double ReceptionMath::NextBirdPrice() const {
    const int unlocked = _desk.UnlockedBirdsCount();
    // One unlocked kind reads entry 0, two read entry 1. With none unlocked the list is not
    // touched, so even an empty list lets the first kind be bought.
    return unlocked <= 0 ? 1.0 : GetBirdPrice(unlocked - 1);
}

double ReceptionMath::GetBirdPrice(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _params.birdsPrices.size()) {
        ReportOnce("receptions_params[" + std::to_string(_location) + "][" +
                   std::to_string(_desk.StageIndex()) + "].birdsPrices has no entry " +
                   std::to_string(index) + "; the bird kind cannot be bought");
        return std::numeric_limits<double>::infinity();
    }
    return _params.birdsPrices[static_cast<size_t>(index)];
}

}  // namespace pv
