/*
 * Holds two fixed tables as data: which class and function listen to a hook and in what sequence,
 * and the sequence of the modules. Each table is a function-local static, built on the first call
 * and handed out by const reference, so callers share one copy that lives until the program ends.
 * Rows name classes and functions as plain text, which the compiler does not check, so a rename
 * has to be carried over here by hand. Nothing here calls a listener or creates a module.
 */
#include "game/core/HookOrder.hpp"

namespace pv {

// Rows are grouped by hook, and the position inside a group carries the call order. One class can
// appear several times in a group: RankDisplay has RefreshRank, RefreshProgressBar and
// SetLocationName under OnLocationReady, in that sequence. OnConfigRefreshed has no rows, so a
// search for it finds nothing.
const std::vector<HookOrderRow>& HookListenerOrder() {
    using H = HookKind;
    // A class need not keep its place from hook to hook: Bus comes first for OnLocationLoad but
    // after Bird and BirdsSpawner for OnLocationDestroy, so the place of a new row has to be
    // chosen for each hook separately.
    static const std::vector<HookOrderRow> rows = {
        {H::OnLocationLoad, "Bus", "StartCycle"},
        {H::OnLocationLoad, "FlyingSchool", "OnLocationLoad"},
        {H::OnLocationLoad, "Reception", "OnLocationLoad"},
        {H::OnLocationLoad, "Stage", "OnLocationLoad"},
        {H::OnLocationLoad, "StageView", "OnLocationLoad"},
        {H::OnLocationLoad, "GameManager", "OnLocationLoad"},

        {H::OnLocationReady, "FlyingSchoolUpgradeWindow", "OnLocationReady"},
        {H::OnLocationReady, "RankDisplay", "RefreshRank"},
        {H::OnLocationReady, "RankDisplay", "RefreshProgressBar"},
        {H::OnLocationReady, "RankDisplay", "SetLocationName"},
        {H::OnLocationReady, "StageScroll", "ResetToInitialPosition"},
        {H::OnLocationReady, "OpenFlyingSchoolUpgradeButton", "OnLocationReady"},
        {H::OnLocationReady, "OpenNestsUpgradeButton", "OnLocationReady"},
        {H::OnLocationReady, "OpenReceptionUpgradeButton", "OnLocationReady"},
        {H::OnLocationReady, "FlyingSchool", "OnLocationReady"},
        {H::OnLocationReady, "Location", "OnLocationReady"},
        {H::OnLocationReady, "Nest", "OnLocationReady"},
        {H::OnLocationReady, "Reception", "OnLocationReady"},
        {H::OnLocationReady, "SchoolManagerView", "RefreshState"},
        {H::OnLocationReady, "StageManagerView", "SetLevel"},
        {H::OnLocationReady, "StageManagerView", "RefreshState"},
        {H::OnLocationReady, "RankUpWindow", "OnLocationReady"},

        {H::OnLocationDestroy, "Bird", "OnLocationDestroy"},
        {H::OnLocationDestroy, "BirdsSpawner", "OnLocationDestroy"},
        {H::OnLocationDestroy, "Bus", "StopCycle"},
        {H::OnLocationDestroy, "FlyingSchool", "OnLocationDestroy"},
        {H::OnLocationDestroy, "Location", "OnLocationDestroy"},
        {H::OnLocationDestroy, "Nest", "OnLocationDestroy"},
        {H::OnLocationDestroy, "Reception", "OnLocationDestroy"},
        {H::OnLocationDestroy, "Stage", "OnLocationDestroy"},

        {H::OnGameReady, "BoosterWindow", "OnGameReady"},
        {H::OnGameReady, "LoadingScreen", "OnGameReady"},
        {H::OnGameReady, "MissionsWindow", "OnGameReady"},
        {H::OnGameReady, "RankUpWindow", "BindEvents"},
        {H::OnGameReady, "SchoolManagerWindow", "OnGameReady"},
        {H::OnGameReady, "StageManagerWindow", "OnGameReady"},
        {H::OnGameReady, "CurrencyDisplay", "Refresh"},
        {H::OnGameReady, "BoosterButton", "OnGameReady"},
        {H::OnGameReady, "OpenFlyingSchoolUpgradeButton", "OnGameReady"},
        {H::OnGameReady, "OpenNestsUpgradeButton", "OnGameReady"},
        {H::OnGameReady, "OpenReceptionUpgradeButton", "OnGameReady"},
        {H::OnGameReady, "Airship", "OnGameReady"},
        {H::OnGameReady, "Map", "OnGameReady"},
        {H::OnGameReady, "Nest", "OnGameReady"},
        {H::OnGameReady, "Reception", "RegisterListeners"},
        {H::OnGameReady, "SchoolManagerView", "OnGameReady"},
        {H::OnGameReady, "StageManagerView", "OnGameReady"},
        {H::OnGameReady, "StageView", "OnGameReady"},
        {H::OnGameReady, "GameManager", "OnGameReady"},
        {H::OnGameReady, "ExperienceModule", "OnGameReady"},
        {H::OnGameReady, "MissionsModule", "OnGameReady"},

        {H::OnRemoteVariablesInitialized, "OfflineBonusWindow", "OnInit"},
        {H::OnRemoteVariablesInitialized, "Egg", "Initialize"},
        {H::OnRemoteVariablesInitialized, "ActionButton", "OnInit"},
        {H::OnRemoteVariablesInitialized, "Location", "OnRemoteVariablesInitialized"},
        {H::OnRemoteVariablesInitialized, "ExperienceModule", "SetRankThresholds"},
    };
    return rows;
}

// The six provided modules stand before the eight the registry creates, and the index is the
// registration position, from 0 for BirdsModule to 13 for MissionsModule.
const std::vector<ModuleOrderRow>& ModuleOrder() {
    static const std::vector<ModuleOrderRow> rows = {
        {"BirdsModule", true},           {"AudioModule", true},      {"ReferenceModule", true},
        {"TutorialModule", true},        {"LocationModule", true},   {"InterfaceModule", true},
        {"RemoteConfigModule", false},   {"AnalyticsModule", false}, {"BoosterModule", false},
        {"CameraSettingsModule", false}, {"CurrencyModule", false},  {"ExperienceModule", false},
        {"VibrationsModule", false},     {"MissionsModule", false},
    };
    return rows;
}

}  // namespace pv
