/*
 * Fills the binding tables for the services, offline earnings, booster and missions, one row per
 * push_back. The Append functions only add to the list they are handed: rows already in it stay,
 * new ones follow in the order written here, and a second call on the same list adds them all
 * again. Each row pairs a C++ type or member address, which the compiler checks, with names as
 * plain text, which it doesn't. ResetServiceStatics stands apart from the tables and clears state
 * that would otherwise outlive a run in the same process.
 */
#include "game/boot/ServiceBindings.hpp"

#include <string>

#include "game/core/OfflineBonus.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/IGlobalBooster.hpp"
#include "game/interface/windows/AirshipWindow.hpp"
#include "game/interface/windows/MissionsWindow.hpp"
#include "game/progression/Mission.hpp"
#include "game/progression/MissionsModule.hpp"
#include "game/services/AnalyticsModule.hpp"
#include "game/services/AudioModule.hpp"
#include "game/services/IVibrations.hpp"
#include "game/services/InternetChecker.hpp"
#include "game/services/VibrationsModule.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Reception.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {

// The template argument picks the class and the two strings name it, so a renamed class needs all
// three changed; a stale string still compiles.
void AppendServiceModuleClasses(std::vector<ModuleClassInfo>& out) {
    out.push_back(ModuleClass<AnalyticsModule>("AnalyticsModule", "pv::AnalyticsModule"));
    out.push_back(ModuleClass<BoosterModule>("BoosterModule", "pv::BoosterModule"));
    out.push_back(ModuleClass<VibrationsModule>("VibrationsModule", "pv::VibrationsModule"));
    out.push_back(ModuleClass<MissionsModule>("MissionsModule", "pv::MissionsModule"));
}

// The strings run as the type of the module, the field, then the owning class in short and
// qualified form. The owner has to be there because field names repeat: _boosterModule occurs in
// both Reception and FlyingSchool.
void AppendServiceReferences(std::vector<ModuleReferenceInfo>& out) {
    out.push_back(ModuleRef(&OfflineBonus::_experienceModule, "ExperienceModule", "_experienceModule",
                            "OfflineBonus", "pv::OfflineBonus"));
    out.push_back(ModuleRef(&Reception::_boosterModule, "BoosterModule", "_boosterModule", "Reception",
                            "pv::Reception"));
    out.push_back(ModuleRef(&FlyingSchool::_boosterModule, "BoosterModule", "_boosterModule", "FlyingSchool",
                            "pv::FlyingSchool"));
    out.push_back(ModuleRef(&WorldFeedback::_vibrationsModule, "VibrationsModule", "_vibrationsModule",
                            "WorldFeedback", "pv::WorldFeedback"));
    out.push_back(ModuleRef(&Mission::_referenceModule, "ReferenceModule", "_referenceModule", "Mission",
                            "pv::Mission"));
    out.push_back(ModuleRef(&Mission::_experienceModule, "ExperienceModule", "_experienceModule", "Mission",
                            "pv::Mission"));
}

// The handler is passed by address with no MissionsModule object beside it.
void AppendServiceListeners(std::vector<HookListenerInfo>& out) {
    out.push_back(
        StaticListener(HookKind::OnGameReady, "MissionsModule", "OnGameReady", &MissionsModule::OnGameReady));
}

void AppendRewardRemoteVariables(std::vector<RemoteVariableInfo>& out) {
    out.push_back(RemoteVar("offline_bonus_max_reward_percentage", &OfflineBonus::_maxRewardPercentage,
                            "pv::OfflineBonus", "_maxRewardPercentage"));
    out.push_back(
        RemoteVar("offline_bonus_max_hours", &OfflineBonus::_maxHours, "pv::OfflineBonus", "_maxHours"));
    out.push_back(RemoteVar("offline_bonus_min_seconds", &OfflineBonus::_minSeconds, "pv::OfflineBonus",
                            "_minSeconds"));
    out.push_back(RemoteVar("airship_rewards_params", &AirshipWindow::_rewardParams, "pv::AirshipWindow",
                            "_rewardParams"));
    // This is the same minutesToAdd that ResetServiceStatics puts back to zero.
    out.push_back(
        RemoteVar("booster_minutes", &BoosterModule::minutesToAdd, "pv::BoosterModule", "minutesToAdd"));
}

void AppendMissionRemoteVariables(std::vector<RemoteVariableInfo>& out) {
    out.push_back(
        RemoteVar("missions", &MissionsModule::_missionsConfigs, "pv::MissionsModule", "_missionsConfigs"));
    // The percentage is a member of the window while the mission configs belong to the module, so
    // this group spans two classes.
    out.push_back(RemoteVar("missions_reward_percentage", &MissionsWindow::_missionsRewardPercentage,
                            "pv::MissionsWindow", "_missionsRewardPercentage"));
}

}  // namespace pv

namespace pv {

// OfflineBonus, MissionsModule and InternetChecker clear themselves, so new static state in them
// belongs in their own ResetForTests. The booster's minutes are set directly and stay at zero
// until something assigns them again.
void ResetServiceStatics() {
    OfflineBonus::ResetForTests();
    BoosterModule::minutesToAdd = 0.0f;
    MissionsModule::ResetForTests();
    InternetChecker::ResetForTests();
}

}  // namespace pv
