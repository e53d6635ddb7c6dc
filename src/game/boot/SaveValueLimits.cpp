#include "game/boot/SaveValueLimits.hpp"

#include "game/core/SaveValueRules.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/StageManager.hpp"

namespace pv {
namespace {

using Limit = SaveValueRules::Limit;

// A remote variable's value as a bound: unknown while it is still empty (before the variables are
// filled, or when the balance refused it).
template <class T>
SaveValueRules::LimitSource Positive(const T& value) {
    return [&value](int, int) -> std::optional<int64_t> {
        if (!(value > 0)) return std::nullopt;
        return static_cast<int64_t>(value);
    };
}

}  // namespace

void InstallSaveValueLimits() {
    SaveValueRules::SetLimit(Limit::NestsOfStage, [](int location, int stage) -> std::optional<int64_t> {
        const auto& locations = LevelLoader::Locations();
        if (location < 0 || static_cast<size_t>(location) >= locations.size()) return std::nullopt;
        if (stage < 0 || stage >= locations[static_cast<size_t>(location)].stages) return std::nullopt;
        return locations[static_cast<size_t>(location)].nestsPerStage;
    });
    SaveValueRules::SetLimit(Limit::RankCount, [](int location, int) -> std::optional<int64_t> {
        const auto& ranks = ExperienceModule::_ranksExperience;
        if (location < 0 || static_cast<size_t>(location) >= ranks.size()) return std::nullopt;
        if (ranks[static_cast<size_t>(location)].empty()) return std::nullopt;
        return static_cast<int64_t>(ranks[static_cast<size_t>(location)].size());
    });
    SaveValueRules::SetLimit(Limit::NestsMaxLevel, Positive(NestsMath::_nestsMaxLevel));
    SaveValueRules::SetLimit(Limit::ReceptionMaxLevel, Positive(ReceptionMath::_receptionMaxLevel));
    SaveValueRules::SetLimit(Limit::FlyingSchoolMaxLevel, Positive(FlyingSchoolMath::_flyingSchoolMaxLevel));
    SaveValueRules::SetLimit(Limit::StageManagerMaxLevel, Positive(StageManager::maxLevel));
    SaveValueRules::SetLimit(Limit::SchoolManagerMaxLevel, Positive(SchoolManager::maxLevel));
    SaveValueRules::SetLimit(Limit::StageBoosterSeconds, [](int, int) -> std::optional<int64_t> {
        if (!(StageManager::_boosterDuration >= 0)) return std::nullopt;
        return static_cast<int64_t>(StageManager::_boosterDuration) + 1;
    });
    SaveValueRules::SetLimit(Limit::SchoolBoosterSeconds, [](int, int) -> std::optional<int64_t> {
        if (!(SchoolManager::_boosterDuration >= 0)) return std::nullopt;
        return static_cast<int64_t>(SchoolManager::_boosterDuration) + 1;
    });
    // Five portions from now at most. The mission index has no such bound: it grows past the
    // sequence's length on purpose and is taken modulo it.
    SaveValueRules::SetLimit(Limit::GlobalBoosterSeconds, [](int, int) -> std::optional<int64_t> {
        // Unknown until the balance is in (a booster of 0 minutes cannot be told from an empty one).
        if (!(BoosterModule::minutesToAdd > 0)) return std::nullopt;
        return static_cast<int64_t>(BoosterModule::minutesToAdd * 60 * BoosterModule::MaxPortions) + 1;
    });
}

}  // namespace pv
