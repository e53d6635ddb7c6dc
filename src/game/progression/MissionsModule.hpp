#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.hpp"
#include "game/core/IModule.hpp"
#include "game/interface/windows/IMissions.hpp"
#include "game/progression/Mission.hpp"
#include "game/progression/MissionConfig.hpp"

namespace pv {

// One goal at a time from the sequence in the balance, repeating after its last entry. The player
// starts the current mission, progress counts while it runs, and claiming its reward moves on to the
// next mission that can still be reached. Index, progress and the started flag live in the save.
// The missions window starts and claims them (and pays the reward).
class MissionsModule : public IModule, public IMissions {
public:
    static constexpr const char* IndexKey = "mission_index";
    static constexpr const char* ProgressKey = "mission_progress";
    static constexpr const char* StartedKey = "is_mission_started";

    // Remote variable "missions": the sequence, in order.
    static inline std::vector<MissionConfig> _missionsConfigs;

    static MissionsModule* Instance() { return _instance; }

    MissionsModule();
    ~MissionsModule() override;

    Event<> OnStateChange;

    static int MissionIndex();
    static void SetMissionIndex(int index);
    static int MissionProgress();
    static void SetMissionProgress(int progress);
    static bool IsStarted();
    static void SetIsStarted(bool started);

    // The usable entries of the sequence: those with a known type and a goal above 0.
    const std::vector<MissionConfig>& Configs() const { return _configs; }
    bool HasMissions() const { return !_missions.empty(); }
    // Only while HasMissions.
    const MissionConfig& CurrentConfig() const;
    Mission& CurrentMission() const;
    bool CompletedAllMissions() const override;

    // Game ready: the missions are made from the sequence and a running one keeps counting.
    static void OnGameReady();
    // nullptr, after the "Unexpected mission type: " line, for a type that is not one of the four.
    static std::unique_ptr<Mission> CreateMission(const MissionConfig& config);
    static void LoadCurrentMission();

    // The start and claim buttons of the missions window. Each does nothing when the state does not
    // allow it (already started, not completed, nothing left).
    void StartMission() override;
    void ClaimReward() override;
    void SetNextMission();

    // IMissions.
    bool MissionStarted() const override { return IsStarted(); }
    bool CurrentCompleted() const override;
    std::string CurrentDescription() const override;
    int CurrentProgress() const override { return MissionProgress(); }
    int CurrentGoal() const override;
    float CurrentProgressFraction() const override;
    Event<>& StateChanged() override { return OnStateChange; }

    static void ResetForTests();

private:
    void Build();
    std::size_t Position() const;

    std::vector<MissionConfig> _configs;
    std::vector<std::unique_ptr<Mission>> _missions;
    static inline MissionsModule* _instance = nullptr;
};

}  // namespace pv
