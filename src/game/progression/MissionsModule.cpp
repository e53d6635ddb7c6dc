/*
 * Plays a sequence of missions one at a time, with index, progress and started flag kept as global
 * save values. OnGameReady builds the missions from the remote configs, gives the current one its
 * goal and attaches its listeners again if it was running. From there StartMission raises the flag
 * and attaches listeners, and ClaimReward takes both down, zeroes the progress and moves the index
 * on. Configs and missions are parallel lists, so one position serves both.
 */
#include "game/progression/MissionsModule.hpp"

#include <string>

#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"
#include "game/progression/PurchaseBirdsMission.hpp"
#include "game/progression/RankUpMission.hpp"
#include "game/progression/SchoolUpgradesMission.hpp"
#include "game/progression/StagesUnlockMission.hpp"
#include "game/services/SDKManager.hpp"

namespace pv {

MissionsModule::MissionsModule() { _instance = this; }

MissionsModule::~MissionsModule() {
    // A module built later may already have taken the slot, and destroying the older one must not
    // clear it.
    if (_instance == this) _instance = nullptr;
}

int MissionsModule::MissionIndex() { return SaveModule::LoadGlobalValue<int>(IndexKey, 0); }
void MissionsModule::SetMissionIndex(int index) { SaveModule::SaveGlobalValue<int>(IndexKey, index); }
int MissionsModule::MissionProgress() { return SaveModule::LoadGlobalValue<int>(ProgressKey, 0); }
void MissionsModule::SetMissionProgress(int progress) {
    SaveModule::SaveGlobalValue<int>(ProgressKey, progress);
}
bool MissionsModule::IsStarted() { return SaveModule::LoadGlobalValue<bool>(StartedKey, false); }
void MissionsModule::SetIsStarted(bool started) { SaveModule::SaveGlobalValue<bool>(StartedKey, started); }

std::size_t MissionsModule::Position() const {
    const long long count = static_cast<long long>(_missions.size());
    // The saved index only grows, so it is wrapped on each read: with 3 missions, index 7 gives 1,
    // and -1 gives -1 + 3 = 2. The count must not be 0 here, hence the HasMissions checks in the
    // callers.
    const long long index = MissionIndex() % count;
    // A negative index (a damaged save) still lands inside the sequence.
    return static_cast<std::size_t>(index < 0 ? index + count : index);
}

const MissionConfig& MissionsModule::CurrentConfig() const { return _configs[Position()]; }

Mission& MissionsModule::CurrentMission() const { return *_missions[Position()]; }

bool MissionsModule::CompletedAllMissions() const {
    // A running mission counts as unfinished business even if its goal could no longer be started
    // from the present world.
    if (IsStarted() && HasMissions()) return false;
    for (const auto& mission : _missions)
        if (mission->IsInitialConditionFulfilled()) return false;
    return true;
}

std::unique_ptr<Mission> MissionsModule::CreateMission(const MissionConfig& config) {
    if (config.type == "purchase_birds") return std::make_unique<PurchaseBirdsMission>();
    if (config.type == "rank_up") return std::make_unique<RankUpMission>();
    if (config.type == "school_upgrades") return std::make_unique<SchoolUpgradesMission>();
    if (config.type == "stages_unlock") return std::make_unique<StagesUnlockMission>();
    Log::Error("Unexpected mission type: " + config.type);
    return nullptr;
}

void MissionsModule::Build() {
    _configs.clear();
    _missions.clear();
    // A bad entry is left out, not the whole sequence: the others still make a playable sequence.
    for (std::size_t i = 0; i < _missionsConfigs.size(); ++i) {
        const MissionConfig& config = _missionsConfigs[i];
        std::unique_ptr<Mission> mission = CreateMission(config);
        if (!mission) {
            Log::Error("[Missions] Entry " + std::to_string(i + 1) + " of missions is left out");
            continue;
        }
        // Both checks come before the two pushes, so a rejected entry adds to neither list and the
        // positions stay matched.
        if (config.value <= 0) {
            Log::Error("[Missions] Entry " + std::to_string(i + 1) + " of missions (" + config.type +
                       ") has the goal " + std::to_string(config.value) + "; it is left out");
            continue;
        }
        _configs.push_back(config);
        _missions.push_back(std::move(mission));
    }
    if (_missions.empty())
        Log::Warning("[Missions] The mission sequence is empty: there are no missions to play");
}

void MissionsModule::OnGameReady() {
    MissionsModule* self = _instance;
    if (self == nullptr) return;
    self->Build();
    if (!self->HasMissions() || self->CompletedAllMissions()) return;
    LoadCurrentMission();
    // Listeners are not saved, so a mission started in an earlier session needs them attached
    // again to go on counting.
    if (IsStarted()) self->CurrentMission().RegisterListeners();
}

void MissionsModule::LoadCurrentMission() {
    MissionsModule* self = _instance;
    if (self == nullptr || !self->HasMissions()) return;
    self->CurrentMission().Initialize(self->CurrentConfig().value);
}

void MissionsModule::StartMission() {
    if (!HasMissions() || IsStarted() || CompletedAllMissions()) return;
    SetIsStarted(true);
    CurrentMission().RegisterListeners();
    SDKManager::GameMissionStarted(CurrentConfig().type);
    OnStateChange.Invoke();
}

void MissionsModule::ClaimReward() {
    if (!HasMissions() || !IsStarted() || !CurrentMission().IsCompleted()) return;
    // Reported before the index moves, since CurrentConfig would name the next mission's type
    // afterwards.
    SDKManager::GameMissionCompleted(CurrentConfig().type);
    // The flag must drop before SetNextMission: while it is up, CompletedAllMissions stays false
    // and the search there could run without end.
    SetIsStarted(false);
    // Has to happen while the index still points at the finished mission, or its listeners would
    // go on adding progress to the next one.
    CurrentMission().ClearListeners();
    SetMissionProgress(0);
    SetNextMission();
    OnStateChange.Invoke();
}

void MissionsModule::SetNextMission() {
    if (!HasMissions()) return;
    while (!CompletedAllMissions()) {
        SetMissionIndex(MissionIndex() + 1);
        // The goal is set before the check below because the missions compare what is left in the
        // world with it.
        LoadCurrentMission();
        if (CurrentMission().IsInitialConditionFulfilled()) break;
    }
}

bool MissionsModule::CurrentCompleted() const { return HasMissions() && CurrentMission().IsCompleted(); }

std::string MissionsModule::CurrentDescription() const {
    return HasMissions() ? CurrentMission().Description() : std::string();
}

int MissionsModule::CurrentGoal() const { return HasMissions() ? CurrentMission().ValueToComplete() : 0; }

float MissionsModule::CurrentProgressFraction() const {
    return HasMissions() ? CurrentMission().Progress() : 0.0f;
}

void MissionsModule::ResetForTests() {
    _missionsConfigs.clear();
    Mission::_referenceModule = nullptr;
    Mission::_experienceModule = nullptr;
}

}  // namespace pv
