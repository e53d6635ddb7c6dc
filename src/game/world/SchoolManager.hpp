#pragma once

#include <vector>

#include "engine/Handle.hpp"
#include "game/world/ManagerBase.hpp"

namespace pv {

class Animator;

// The flying school's pilot: speeds up training and the trainees, and once hired sends graduates off
// by itself. It waves at every departure.
class SchoolManager : public ManagerBase {
public:
    // Remote variables.
    static inline int maxLevel = 0;
    static inline std::vector<ManagerParameters> _params;  // by location
    static inline float _boosterCooldown = 0;
    static inline float _boosterDuration = 0;
    static inline float _boosterMultiplier = 0;
    static inline float _maxWorkSpeed = 0;

    static constexpr const char* MoveWingTrigger = "MoveWing";

    // Level data.
    Handle<Animator> animator;

    void MoveWing();

    int MaxLevel() const override { return maxLevel; }
    std::string UpgradeEventName() const override { return "FlyingSchool"; }
    std::string BoosterPlacement() const override { return "FlyingSchool"; }

protected:
    ManagerTuning Tuning() const override;
    std::string KeyPrefix() const override { return "school_"; }
    const ManagerParameters* FindParams(std::string& problem) const override;
};

}  // namespace pv
