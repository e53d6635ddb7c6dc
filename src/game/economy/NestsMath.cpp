/*
 * Works out upgrade prices, nest prices and cycle times for the nests of one stage. Create finds
 * the stage's record in the shared balance, checks it together with the shared times and maximum
 * level, and only then builds the calculator. The calculator keeps its own copy of the record,
 * while times and maximum level are read from the static variables at each call. Those variables
 * must therefore be filled before Create runs.
 */
#include "game/economy/NestsMath.hpp"

#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/BalanceValidation.hpp"
#include "game/economy/CoreMath.hpp"

namespace pv {

const NestsBalanceParameters* NestsMath::Params(int location, int stage, std::string& problem) {
    return BalanceValidation::StageRecord(_nestsParams, location, stage, "nests_params", problem);
}

std::unique_ptr<NestsMath> NestsMath::Create(const INestsStage& stage) {
    const int location = SaveModule::CurrentLocationId();
    std::string problem;
    // The location is read once and stored in the calculator, which stays tied to it even if the
    // current location changes later.
    const NestsBalanceParameters* record = Params(location, stage.StageIndex(), problem);
    // Without a record, problem already holds the reason from Params and must not be overwritten
    // by these checks.
    if (record) {
        problem = BalanceValidation::First({
            BalanceValidation::MaxLevel(_nestsMaxLevel, "nests_max_level"),
            BalanceValidation::Time(_baseHatchingTime, "base_hatching_time"),
            BalanceValidation::Time(_minHatchingTime, "min_hatching_time"),
            BalanceValidation::Time(_baseGrowingUpTime, "base_growing_up_time"),
            BalanceValidation::Time(_minGrowingUpTime, "min_growing_up_time"),
            BalanceValidation::Time(_baseLayingTime, "base_laying_time"),
            BalanceValidation::Time(_minLayingTime, "min_laying_time"),
        });
    }
    if (!problem.empty()) {
        Log::Error("[Balance] Nests of location " + std::to_string(location) + ", stage " +
                   std::to_string(stage.StageIndex()) + " cannot load: " + problem);
        return nullptr;
    }
    return std::make_unique<NestsMath>(stage, location, *record);
}

NestsMath::NestsMath(const INestsStage& stage, int location, NestsBalanceParameters params)
    : UpgradableElementMath(false),
      _stage(stage),
      _location(location),
      _params(std::move(params)),
      _levelSaveKey("nests_" + std::to_string(stage.StageIndex()) + "_level"),
      _name("nests_" + std::to_string(stage.StageIndex())) {
    // Has to run in this constructor's body: it calls the virtual MaxLevel and Name, which reach
    // this class's overrides only once the base is built, and Name returns _name, which must be
    // set by then.
    CalculateUpgradesPrices(_params.parameters, _params.baseUpgradePrice);
}

const std::vector<NestsBalanceParameters>* NestsMath::CurrentParams() const {
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (_location < 0 || static_cast<size_t>(_location) >= _nestsParams.size()) return nullptr;
    return &_nestsParams[static_cast<size_t>(_location)];
}

float NestsMath::GetHatchingTime(int level) const {
    return CoreMath::Interpolate(_baseHatchingTime, _minHatchingTime, level, _nestsMaxLevel);
}

float NestsMath::GetGrowingUpTime(int level) const {
    return CoreMath::Interpolate(_baseGrowingUpTime, _minGrowingUpTime, level, _nestsMaxLevel);
}

float NestsMath::GetLayingTime(int level) const {
    return CoreMath::Interpolate(_baseLayingTime, _minLayingTime, level, _nestsMaxLevel);
}

double NestsMath::GetNestPrice(int index) const {
    // With three entries, indexes 0 to 2 have a price; after three purchases index 3 gives
    // infinity, which no finite balance reaches.
    if (index < 0 || static_cast<size_t>(index) >= _params.nestsPrices.size()) {
        ReportOnce("nests_params[" + std::to_string(_location) + "][" + std::to_string(_stage.StageIndex()) +
                   "].nestsPrices has no entry " + std::to_string(index) + "; the nest cannot be bought");
        return std::numeric_limits<double>::infinity();
    }
    return _params.nestsPrices[static_cast<size_t>(index)];
}

}  // namespace pv
