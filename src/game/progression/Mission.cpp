/*
 * Measures a mission against the one progress count held by MissionsModule, so Mission objects
 * share that count, and gives missions access to the stages and the school.
 */
#include "game/progression/Mission.hpp"

#include <algorithm>

#include "game/core/ReferenceModule.hpp"
#include "game/progression/MissionsModule.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Stage.hpp"

namespace pv {

bool Mission::IsCompleted() const { return MissionsModule::MissionProgress() >= _valueToComplete; }

float Mission::Progress() const {
    // Avoids dividing by zero and agrees with IsCompleted, which a target of 0 meets at progress
    // 0.
    if (_valueToComplete <= 0) return 1.0f;
    return static_cast<float>(MissionsModule::MissionProgress()) / static_cast<float>(_valueToComplete);
}

void Mission::RegisterProgress(int progress) {
    const int now = MissionsModule::MissionProgress();
    // Negative amounts count as 0 and the sum stops at the target: 8 plus 5 of 10 stores 10.
    MissionsModule::SetMissionProgress(std::min(now + std::max(0, progress), _valueToComplete));
}

std::vector<Stage*> Mission::Stages() {
    std::vector<Stage*> stages;
    if (_referenceModule == nullptr) return stages;
    for (const Handle<Stage>& stage : _referenceModule->stages)
        if (Stage* live = stage.Get()) stages.push_back(live);
    return stages;
}

FlyingSchool* Mission::School() {
    return _referenceModule != nullptr ? _referenceModule->flyingSchool.Get() : nullptr;
}

}  // namespace pv
