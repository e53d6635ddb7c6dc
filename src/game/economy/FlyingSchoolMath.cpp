/*
 * Builds the flying school's numbers for the current location from the static balance variables,
 * which must be filled before Create is called. Create checks the location's record and the shared
 * limits, then hands a copy to the constructor, which computes upgrade prices and the profit table
 * once. Speed and learning time are instead worked out from the static variables on each call.
 */
#include "game/economy/FlyingSchoolMath.hpp"

#include <algorithm>

#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/BalanceValidation.hpp"
#include "game/economy/CoreMath.hpp"

namespace pv {

// The returned pointer refers into _balanceParams, so it must not be kept across a change to that
// vector. On null, the problem text says why.
const FlyingSchoolBalanceParameters* FlyingSchoolMath::Params(int location, std::string& problem) {
    const auto* record = BalanceValidation::Entry(_balanceParams, location, "flying_school_params", problem);
    if (!record) return nullptr;
    std::string invalid = record->Validate();
    if (!invalid.empty()) {
        problem = "flying_school_params[" + std::to_string(location) + "]." + invalid;
        return nullptr;
    }
    return record;
}

std::unique_ptr<FlyingSchoolMath> FlyingSchoolMath::Create() {
    const int location = SaveModule::CurrentLocationId();
    std::string problem;
    const FlyingSchoolBalanceParameters* record = Params(location, problem);
    // Skipped without a record, so the problem already found by Params is the one that gets
    // logged.
    if (record) {
        problem = BalanceValidation::First({
            BalanceValidation::MaxLevel(_flyingSchoolMaxLevel, "flying_school_max_level"),
            BalanceValidation::Speed(_baseBusSpeedPerUnit, "base_bus_speed_per_unit"),
            BalanceValidation::Speed(_maxBusSpeedPerUnit, "max_bus_speed_per_unit"),
            BalanceValidation::Time(_baseLearningTime, "base_learning_time"),
            BalanceValidation::Time(_minLearningTime, "min_learning_time"),
        });
    }
    if (!problem.empty()) {
        Log::Error("[Balance] Flying school of location " + std::to_string(location) +
                   " cannot load: " + problem);
        return nullptr;
    }
    // The constructor takes its parameter by value, so the object keeps its own copy of the
    // record.
    return std::make_unique<FlyingSchoolMath>(*record);
}

FlyingSchoolMath::FlyingSchoolMath(FlyingSchoolBalanceParameters params)
    : UpgradableElementMath(false), _params(std::move(params)) {
    CalculateUpgradesPrices(_params.parameters, _params.baseUpgradePrice);
    CalculateBaseValues();
}

void FlyingSchoolMath::CalculateBaseValues() {
    // The level cap is read at this moment; if it changes later, the table stays as it is until
    // this runs again.
    _profits =
        CoreMath::CalculateValuesRange(_params.parameters, _params.baseSchoolProfit, _flyingSchoolMaxLevel);
}

double FlyingSchoolMath::GetProfit(int level) const {
    if (_profits.empty()) {
        ReportOnce("no profit table");
        return 0;
    }
    // A level outside the table (a damaged save) earns the nearest level's profit.
    const size_t index = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(_profits.size())) - 1);
    // With 50 entries, level 0 reads index 0 and level 60 reads index 49.
    return _profits[index];
}

float FlyingSchoolMath::GetBusSpeedPerUnit(int level) const {
    return CoreMath::Interpolate(_baseBusSpeedPerUnit, _maxBusSpeedPerUnit, level, _flyingSchoolMaxLevel);
}

float FlyingSchoolMath::GetLearningTime(int level) const {
    // The base time is the starting end and the minimum the far end, so learning gets shorter as
    // the level rises if the minimum is the smaller value.
    return CoreMath::Interpolate(_baseLearningTime, _minLearningTime, level, _flyingSchoolMaxLevel);
}

}  // namespace pv
