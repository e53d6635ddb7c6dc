/*
 * Counts rank changes towards a goal, taking both the ranks left and the event from the experience
 * module.
 */
#include "game/progression/RankUpMission.hpp"

#include "game/economy/ExperienceModule.hpp"

namespace pv {

std::string RankUpMission::Description() const {
    return "Rank Up " + std::to_string(ValueToComplete()) + " times";
}

bool RankUpMission::IsInitialConditionFulfilled() const {
    if (_experienceModule == nullptr) return false;
    // With a top rank of 10 and rank 8, 2 ranks are left, so a goal of 2 passes and 3 does not.
    return _experienceModule->MaxRank() - _experienceModule->Rank() >= ValueToComplete();
}

void RankUpMission::RegisterListeners() {
    if (_experienceModule != nullptr)
        Keep(_experienceModule->OnRankChange.Subscribe([this] { RegisterProgress(); }));
}

}  // namespace pv
