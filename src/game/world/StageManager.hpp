#pragma once

#include <vector>

#include "engine/Handle.hpp"
#include "game/world/ManagerBase.hpp"

namespace pv {

class Stage;

// The manager of one stage, on a child of the stage: speeds up its nests, arrivals and birds, and
// once hired serves the desk and clears finished nests by itself.
class StageManager : public ManagerBase {
public:
    // Remote variables.
    static inline int maxLevel = 0;
    static inline std::vector<std::vector<ManagerParameters>> _parameters;  // by location, then stage
    static inline float _boosterCooldown = 0;
    static inline float _boosterDuration = 0;
    static inline float _boosterMultiplier = 0;
    static inline float _maxWorkSpeed = 0;

    // The stage among the manager's parents; null (after one error line) when there is none.
    Stage* GetStage() const;
    // -1 without a stage.
    int StageIndex() const;

    // Hires and asks for the stage-purchase advert.
    void Unlock() override;

    int MaxLevel() const override { return maxLevel; }
    std::string UpgradeEventName() const override;
    std::string BoosterPlacement() const override { return "Stage"; }

protected:
    ManagerTuning Tuning() const override;
    std::string KeyPrefix() const override;
    const ManagerParameters* FindParams(std::string& problem) const override;

private:
    mutable Handle<Stage> _stage;
    mutable bool _reportedNoStage = false;
};

}  // namespace pv
