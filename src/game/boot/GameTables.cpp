/*
 * Builds the tables that tie the game's classes to the core: the modules, the fields that receive
 * them, the listeners of each hook and the variables filled from the remote balance.
 * GameTables::Default() is the way in; it collects the rows written here, lets the binding headers
 * append theirs, and returns the whole set by value. Module classes and listeners are then put in
 * the sequence given by ModuleOrder() and HookListenerOrder(), while the other tables keep the
 * order in which they were collected. Rows are joined to the order tables by their name strings,
 * so a renamed class or function has to be changed in both places.
 */
#include "game/core/GameTables.hpp"

#include <cstring>

#include "engine/Log.hpp"
#include "game/boot/GameManager.hpp"
#include "game/boot/InterfaceBindings.hpp"
#include "game/boot/ServiceBindings.hpp"
#include "game/boot/TutorialBindings.hpp"
#include "game/core/HookOrder.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/economy/BalanceValidation.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/EconomyRemoteVariables.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/interface/scroll/StageScroll.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/Airship.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/Bus.hpp"
#include "game/world/CameraSettingsModule.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/ILocationSprites.hpp"
#include "game/services/ISoundEffects.hpp"
#include "game/world/IWindows.hpp"
#include "game/world/Location.hpp"
#include "game/world/ManagerViewBase.hpp"
#include "game/world/Map.hpp"
#include "game/world/Nest.hpp"
#include "game/world/Reception.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/SchoolManagerView.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageManagerView.hpp"
#include "game/world/StageView.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {
namespace {

// The balance of the stages, nests, desks, birds and managers, in declaration order. A desk and its
// spawner read the same two tap-boost keys, so they always boost alike.
void AppendWorldRemoteVariables(std::vector<RemoteVariableInfo>& out) {
    // Names the bare true that RemoteVar takes as its fifth argument. In this function the stage
    // parameters, the two managers' parameters and the two maximum levels pass it; the other rows
    // leave the argument at its default.
    const bool persistent = true;
    // Each row gives the balance key, the variable it fills, and then the class and member as
    // text. The compiler checks the pointer but not the two strings, so renaming a member means
    // editing its string by hand.
    out.push_back(
        RemoteVar("stages_params", &Stage::_stagesParams, "pv::Stage", "_stagesParams", persistent));
    out.push_back(
        RemoteVar("locations_prices", &Location::_locationsPrices, "pv::Location", "_locationsPrices"));
    out.push_back(RemoteVar("map_unlock_rank", &Map::_unlockRank, "pv::Map", "_unlockRank"));
    // The nests have tap-boost keys of their own, so tuning them leaves the reception desks and
    // their spawners as they were.
    out.push_back(RemoteVar("nests_tap_boost_multiplier", &Nest::_tapBoostMultiplier, "pv::Nest",
                            "_tapBoostMultiplier"));
    out.push_back(
        RemoteVar("nests_tap_boost_duration", &Nest::_tapBoostDuration, "pv::Nest", "_tapBoostDuration"));
    out.push_back(RemoteVar("reception_tap_boost_multiplier", &Reception::_tapBoostMultiplier,
                            "pv::Reception", "_tapBoostMultiplier"));
    out.push_back(RemoteVar("reception_tap_boost_duration", &Reception::_tapBoostDuration, "pv::Reception",
                            "_tapBoostDuration"));
    // The same key as in the Reception row above, with another target. Keys are therefore not
    // unique in this table: a value of 3 for reception_tap_boost_multiplier has to reach two
    // variables, and code that stopped at the first match would leave the spawner on its old
    // boost.
    out.push_back(RemoteVar("reception_tap_boost_multiplier", &BirdsSpawner::_tapBoostMultiplier,
                            "pv::BirdsSpawner", "_tapBoostMultiplier"));
    out.push_back(RemoteVar("reception_tap_boost_duration", &BirdsSpawner::_tapBoostDuration,
                            "pv::BirdsSpawner", "_tapBoostDuration"));
    out.push_back(RemoteVar("small_birds_scale", &Bird::_smallBirdScale, "pv::Bird", "_smallBirdScale"));
    out.push_back(RemoteVar("stage_managers_params", &StageManager::_parameters, "pv::StageManager",
                            "_parameters", persistent));
    // The last argument is a check made for this one key, which is why the key is written twice.
    // Keep the two strings the same when changing either. The school manager's maximum level below
    // follows the same pattern.
    out.push_back(RemoteVar("stage_manager_max_level", &StageManager::maxLevel, "pv::StageManager",
                            "maxLevel", persistent,
                            BalanceValidation::MaxLevelCheck("stage_manager_max_level")));
    // The booster keys begin with stage_booster and the work speed key with stage_manager, yet
    // they all fill StageManager. A key's prefix does not tell which class owns the variable; the
    // pointer does.
    out.push_back(RemoteVar("stage_booster_cooldown", &StageManager::_boosterCooldown, "pv::StageManager",
                            "_boosterCooldown"));
    out.push_back(RemoteVar("stage_booster_duration", &StageManager::_boosterDuration, "pv::StageManager",
                            "_boosterDuration"));
    out.push_back(RemoteVar("stage_booster_multiplier", &StageManager::_boosterMultiplier, "pv::StageManager",
                            "_boosterMultiplier"));
    out.push_back(RemoteVar("stage_manager_max_work_speed", &StageManager::_maxWorkSpeed, "pv::StageManager",
                            "_maxWorkSpeed"));
    // The school manager's rows repeat the stage manager's set one for one, with the same flag and
    // check on the same kinds of value. The variables are separate, so a change to one manager's
    // balance does not touch the other's.
    out.push_back(RemoteVar("school_manager_params", &SchoolManager::_params, "pv::SchoolManager", "_params",
                            persistent));
    out.push_back(RemoteVar("school_manager_max_level", &SchoolManager::maxLevel, "pv::SchoolManager",
                            "maxLevel", persistent,
                            BalanceValidation::MaxLevelCheck("school_manager_max_level")));
    out.push_back(RemoteVar("school_booster_cooldown", &SchoolManager::_boosterCooldown, "pv::SchoolManager",
                            "_boosterCooldown"));
    out.push_back(RemoteVar("school_booster_duration", &SchoolManager::_boosterDuration, "pv::SchoolManager",
                            "_boosterDuration"));
    out.push_back(RemoteVar("school_booster_multiplier", &SchoolManager::_boosterMultiplier,
                            "pv::SchoolManager", "_boosterMultiplier"));
    out.push_back(RemoteVar("school_manager_max_work_speed", &SchoolManager::_maxWorkSpeed,
                            "pv::SchoolManager", "_maxWorkSpeed"));
    out.push_back(RemoteVar("bus_cooldown", &Bus::_busCooldown, "pv::Bus", "_busCooldown"));
    out.push_back(RemoteVar("flying_school_max_awaiting_birds", &FlyingSchool::_maxAwaitingBirds,
                            "pv::FlyingSchool", "_maxAwaitingBirds"));
    out.push_back(
        RemoteVar("flying_school_bird_scale", &FlyingSchool::_birdScale, "pv::FlyingSchool", "_birdScale"));
    // This key lacks the flying_school prefix of the two rows before it but belongs to the same
    // class, so a search by prefix does not find all of FlyingSchool's balance.
    out.push_back(RemoteVar("base_birds_departure_interval", &FlyingSchool::_baseBirdsDepartureInterval,
                            "pv::FlyingSchool", "_baseBirdsDepartureInterval"));
    out.push_back(
        RemoteVar("airship_flight_duration", &Airship::_flightDuration, "pv::Airship", "_flightDuration"));
    out.push_back(
        RemoteVar("airship_spawn_interval", &Airship::_spawnInterval, "pv::Airship", "_spawnInterval"));
}

// The classes built so far. A class that lands adds its rows here; the binding orders come from
// HookOrder.cpp, so where a row is written here does not matter.

std::vector<ProvidedModuleInfo> ProvidedModules() {
    // The pointer parameter is auto because the fields differ in type: referenceModule is a
    // ReferenceModule*, the others are IModule*. The inner lambda turns either into an IModule*.
    // It reads the field only when it is called with a manager, so the table can be built before
    // any manager exists, and a field that is null at that moment is returned as null.
    auto member = [](const char* className, const char* memberName, auto pointer) {
        return ProvidedModuleInfo{className, memberName,
                                  [pointer](GameManager& manager) -> IModule* { return manager.*pointer; }};
    };
    return {
        member("BirdsModule", "birdsModule", &GameManager::birdsModule),
        member("AudioModule", "audioModule", &GameManager::audioModule),
        member("ReferenceModule", "referenceModule", &GameManager::referenceModule),
        member("TutorialModule", "tutorialModule", &GameManager::tutorialModule),
        member("LocationModule", "locationModule", &GameManager::locationModule),
        member("InterfaceModule", "interfaceModule", &GameManager::interfaceModule),
    };
}

// These are the candidates only. Default() copies a class into the final table when ModuleOrder()
// has a row of the same name that is not marked as provided, so a new module class needs an entry
// in both places. The first string is the name used for that match.
std::vector<ModuleClassInfo> ModuleClasses() {
    std::vector<ModuleClassInfo> classes = {
        ModuleClass<RemoteConfigModule>("RemoteConfigModule", "pv::RemoteConfigModule"),
        ModuleClass<CurrencyModule>("CurrencyModule", "pv::CurrencyModule"),
        ModuleClass<ExperienceModule>("ExperienceModule", "pv::ExperienceModule"),
        ModuleClass<CameraSettingsModule>("CameraSettingsModule", "pv::CameraSettingsModule"),
    };
    // The service classes join the list before it is sorted, so the order table can place them
    // between the classes written above.
    AppendServiceModuleClasses(classes);
    return classes;
}

// Each row names a field to fill and the module class to put in it, followed by the field's name
// and its owner's short and full names. The module's name must be one that a provided module or a
// module class goes by: Stage::_birdsModule asks for "BirdsModule", which comes from the manager,
// while Stage::_currencyModule asks for "CurrencyModule", which comes from ModuleClasses(). The
// field's string follows the real member, as with Map::_audio, which is written "_audio" although
// its module is "AudioModule".
std::vector<ModuleReferenceInfo> ModuleReferences() {
    return {
        ModuleRef(&GameManager::_currencyModule, "CurrencyModule", "_currencyModule", "GameManager",
                  "pv::GameManager"),
        ModuleRef(&SDKManager::_currencyModule, "CurrencyModule", "_currencyModule", "SDKManager",
                  "pv::SDKManager"),
        ModuleRef(&Stage::_experienceModule, "ExperienceModule", "_experienceModule", "Stage", "pv::Stage"),
        ModuleRef(&Stage::_currencyModule, "CurrencyModule", "_currencyModule", "Stage", "pv::Stage"),
        ModuleRef(&Stage::_birdsModule, "BirdsModule", "_birdsModule", "Stage", "pv::Stage"),
        ModuleRef(&StageView::_experienceModule, "ExperienceModule", "_experienceModule", "StageView",
                  "pv::StageView"),
        ModuleRef(&StageView::_referenceModule, "ReferenceModule", "_referenceModule", "StageView",
                  "pv::StageView"),
        ModuleRef(&StageView::_locationModule, "LocationModule", "_locationModule", "StageView",
                  "pv::StageView"),
        ModuleRef(&ManagerViewBase::_experienceModule, "ExperienceModule", "_experienceModule",
                  "ManagerViewBase", "pv::ManagerViewBase"),
        ModuleRef(&ManagerViewBase::_currencyModule, "CurrencyModule", "_currencyModule", "ManagerViewBase",
                  "pv::ManagerViewBase"),
        ModuleRef(&Nest::_birdsModule, "BirdsModule", "_birdsModule", "Nest", "pv::Nest"),
        ModuleRef(&Reception::_currencyModule, "CurrencyModule", "_currencyModule", "Reception",
                  "pv::Reception"),
        ModuleRef(&Reception::_experienceModule, "ExperienceModule", "_experienceModule", "Reception",
                  "pv::Reception"),
        ModuleRef(&Reception::_birdsModule, "BirdsModule", "_birdsModule", "Reception", "pv::Reception"),
        ModuleRef(&BirdsSpawner::_birdsModule, "BirdsModule", "_birdsModule", "BirdsSpawner",
                  "pv::BirdsSpawner"),
        ModuleRef(&WorldFeedback::_audioModule, "AudioModule", "_audioModule", "WorldFeedback",
                  "pv::WorldFeedback"),
        ModuleRef(&Bus::_referenceModule, "ReferenceModule", "_referenceModule", "Bus", "pv::Bus"),
        ModuleRef(&FlyingSchool::_birdsModule, "BirdsModule", "_birdsModule", "FlyingSchool",
                  "pv::FlyingSchool"),
        ModuleRef(&FlyingSchool::_currencyModule, "CurrencyModule", "_currencyModule", "FlyingSchool",
                  "pv::FlyingSchool"),
        ModuleRef(&FlyingSchool::_experienceModule, "ExperienceModule", "_experienceModule", "FlyingSchool",
                  "pv::FlyingSchool"),
        ModuleRef(&FlyingSchool::_interfaceModule, "InterfaceModule", "_interfaceModule", "FlyingSchool",
                  "pv::FlyingSchool"),
        ModuleRef(&Airship::_interfaceModule, "InterfaceModule", "_interfaceModule", "Airship",
                  "pv::Airship"),
        ModuleRef(&Airship::_audioModule, "AudioModule", "_audioModule", "Airship", "pv::Airship"),
        ModuleRef(&CameraSettingsModule::_referenceModule, "ReferenceModule", "_referenceModule",
                  "CameraSettingsModule", "pv::CameraSettingsModule"),
        ModuleRef(&Location::_experienceModule, "ExperienceModule", "_experienceModule", "Location",
                  "pv::Location"),
        ModuleRef(&Location::_currencyModule, "CurrencyModule", "_currencyModule", "Location",
                  "pv::Location"),
        ModuleRef(&Map::_experienceModule, "ExperienceModule", "_experienceModule", "Map", "pv::Map"),
        ModuleRef(&Map::_currencyModule, "CurrencyModule", "_currencyModule", "Map", "pv::Map"),
        ModuleRef(&Map::_audio, "AudioModule", "_audio", "Map", "pv::Map"),
        ModuleRef(&Map::_referenceModule, "ReferenceModule", "_referenceModule", "Map", "pv::Map"),
        ModuleRef(&CurrencyButton::_currencyModule, "CurrencyModule", "_currencyModule", "CurrencyButton",
                  "pv::CurrencyButton"),
        ModuleRef(&StageScroll::_referenceModule, "ReferenceModule", "_referenceModule", "StageScroll",
                  "pv::StageScroll"),
        ModuleRef(&StageScroll::_experienceModule, "ExperienceModule", "_experienceModule", "StageScroll",
                  "pv::StageScroll"),
        ModuleRef(&StageScroll::_currencyModule, "CurrencyModule", "_currencyModule", "StageScroll",
                  "pv::StageScroll"),
    };
}

// Most rows name a member function as a template argument, for a hook that is answered by objects.
// The two ExperienceModule rows use StaticListener, which takes a plain function and needs no
// object. The function's name need not be the hook's: Bus answers OnLocationLoad with StartCycle
// and OnLocationDestroy with StopCycle.
std::vector<HookListenerInfo> Listeners() {
    using H = HookKind;
    // The rows are grouped by hook for reading only, since Default() arranges them again. One
    // class can answer a hook twice, as StageManagerView does on OnLocationReady with SetLevel and
    // RefreshState, and the order table decides which of the two comes first.
    return {
        ObjectListener<GameManager, &GameManager::OnLocationLoad>(H::OnLocationLoad, "GameManager",
                                                                  "OnLocationLoad"),
        ObjectListener<Bus, &Bus::StartCycle>(H::OnLocationLoad, "Bus", "StartCycle"),
        ObjectListener<FlyingSchool, &FlyingSchool::OnLocationLoad>(H::OnLocationLoad, "FlyingSchool",
                                                                    "OnLocationLoad"),
        ObjectListener<Reception, &Reception::OnLocationLoad>(H::OnLocationLoad, "Reception",
                                                              "OnLocationLoad"),
        ObjectListener<Stage, &Stage::OnLocationLoad>(H::OnLocationLoad, "Stage", "OnLocationLoad"),
        ObjectListener<StageView, &StageView::OnLocationLoad>(H::OnLocationLoad, "StageView",
                                                              "OnLocationLoad"),

        ObjectListener<StageScroll, &StageScroll::ResetToInitialPosition>(H::OnLocationReady, "StageScroll",
                                                                          "ResetToInitialPosition"),
        ObjectListener<Location, &Location::OnLocationReady>(H::OnLocationReady, "Location",
                                                             "OnLocationReady"),
        ObjectListener<FlyingSchool, &FlyingSchool::OnLocationReady>(H::OnLocationReady, "FlyingSchool",
                                                                     "OnLocationReady"),
        ObjectListener<Nest, &Nest::OnLocationReady>(H::OnLocationReady, "Nest", "OnLocationReady"),
        ObjectListener<Reception, &Reception::OnLocationReady>(H::OnLocationReady, "Reception",
                                                               "OnLocationReady"),
        ObjectListener<SchoolManagerView, &SchoolManagerView::RefreshState>(
            H::OnLocationReady, "SchoolManagerView", "RefreshState"),
        ObjectListener<StageManagerView, &StageManagerView::SetLevel>(H::OnLocationReady, "StageManagerView",
                                                                      "SetLevel"),
        ObjectListener<StageManagerView, &StageManagerView::RefreshState>(H::OnLocationReady,
                                                                          "StageManagerView", "RefreshState"),

        ObjectListener<Bird, &Bird::OnLocationDestroy>(H::OnLocationDestroy, "Bird", "OnLocationDestroy"),
        ObjectListener<BirdsSpawner, &BirdsSpawner::OnLocationDestroy>(H::OnLocationDestroy, "BirdsSpawner",
                                                                       "OnLocationDestroy"),
        ObjectListener<Location, &Location::OnLocationDestroy>(H::OnLocationDestroy, "Location",
                                                               "OnLocationDestroy"),
        ObjectListener<Bus, &Bus::StopCycle>(H::OnLocationDestroy, "Bus", "StopCycle"),
        ObjectListener<FlyingSchool, &FlyingSchool::OnLocationDestroy>(H::OnLocationDestroy, "FlyingSchool",
                                                                       "OnLocationDestroy"),
        ObjectListener<Nest, &Nest::OnLocationDestroy>(H::OnLocationDestroy, "Nest", "OnLocationDestroy"),
        ObjectListener<Reception, &Reception::OnLocationDestroy>(H::OnLocationDestroy, "Reception",
                                                                 "OnLocationDestroy"),
        ObjectListener<Stage, &Stage::OnLocationDestroy>(H::OnLocationDestroy, "Stage", "OnLocationDestroy"),

        ObjectListener<Airship, &Airship::OnGameReady>(H::OnGameReady, "Airship", "OnGameReady"),
        ObjectListener<Map, &Map::OnGameReady>(H::OnGameReady, "Map", "OnGameReady"),
        ObjectListener<Nest, &Nest::OnGameReady>(H::OnGameReady, "Nest", "OnGameReady"),
        ObjectListener<Reception, &Reception::RegisterListeners>(H::OnGameReady, "Reception",
                                                                 "RegisterListeners"),
        ObjectListener<SchoolManagerView, &SchoolManagerView::OnGameReady>(
            H::OnGameReady, "SchoolManagerView", "OnGameReady"),
        ObjectListener<StageManagerView, &StageManagerView::OnGameReady>(H::OnGameReady, "StageManagerView",
                                                                         "OnGameReady"),
        ObjectListener<StageView, &StageView::OnGameReady>(H::OnGameReady, "StageView", "OnGameReady"),
        ObjectListener<GameManager, &GameManager::OnGameReady>(H::OnGameReady, "GameManager", "OnGameReady"),
        StaticListener(H::OnGameReady, "ExperienceModule", "OnGameReady", &ExperienceModule::OnGameReady),
        ObjectListener<Location, &Location::OnRemoteVariablesInitialized>(
            H::OnRemoteVariablesInitialized, "Location", "OnRemoteVariablesInitialized"),
        StaticListener(H::OnRemoteVariablesInitialized, "ExperienceModule", "SetRankThresholds",
                       &ExperienceModule::SetRankThresholds),
    };
}

// Nothing sorts this table afterwards, so the order of the calls below is the order of its rows.
// The world's rows are written in this file; the other groups come from the headers of their own
// layers.
std::vector<RemoteVariableInfo> RemoteVariables() {
    std::vector<RemoteVariableInfo> variables;
    AppendEconomyRemoteVariables(variables);
    // The true is the same argument that AppendWorldRemoteVariables calls persistent. The check is
    // a function wrapped for the variable's type, a list of lists of numbers; if the type of
    // _ranksExperience changes, the template argument and the check have to change with it.
    variables.push_back(RemoteVar(
        "ranks_experience", &ExperienceModule::_ranksExperience, "pv::ExperienceModule", "_ranksExperience",
        true, BalanceCheck<std::vector<std::vector<double>>>(&BalanceValidation::RanksExperience)));
    AppendRewardRemoteVariables(variables);
    AppendInterfaceRemoteVariables(variables);
    AppendWorldRemoteVariables(variables);
    AppendMissionRemoteVariables(variables);
    AppendTutorialRemoteVariables(variables);
    return variables;
}

}  // namespace

// Builds a fresh set on each call, from rows that hold pointers, names and functions. The lists
// are first collected in full and only then put in order, because a row appended after the sorting
// would miss its place.
GameTables GameTables::Default() {
    GameTables tables;
    // Taken as written, in the order of the manager's fields; the order table is not applied to
    // this list.
    tables.providedModules = ProvidedModules();

    auto classes = ModuleClasses();
    // The outer loop walks the order table and the inner one searches the classes, so the result
    // follows the order table. If that table names ExperienceModule before CurrencyModule, so does
    // the result, although ModuleClasses() writes them the other way round.
    for (const auto& row : ModuleOrder()) {
        // A provided module already exists and is reached through the manager's field, so its row
        // in the order table has no class to look up here.
        if (row.provided) continue;
        // A name with no class behind it adds nothing, and the walk goes on to the next row.
        for (auto& info : classes)
            if (info.name == row.name) tables.moduleClasses.push_back(info);
    }

    // References are only gathered, not sorted: the rows of this file come first, then those of
    // the interface, the services and the tutorial.
    tables.moduleReferences = ModuleReferences();
    AppendInterfaceModuleReferences(tables.moduleReferences);
    AppendServiceReferences(tables.moduleReferences);
    AppendTutorialModuleReferences(tables.moduleReferences);

    auto listeners = Listeners();
    AppendInterfaceListeners(listeners);
    AppendServiceListeners(listeners);
    // The same join as for the module classes, with the listeners of the interface and the
    // services already in the list. Each row of the order table pulls in the listener it
    // describes, so the finished table has the order table's sequence across all hooks.
    for (const auto& row : HookListenerOrder()) {
        for (auto& info : listeners)
            if (info.hook == row.hook && info.className == row.className &&
                info.functionName == row.functionName)
                tables.hookListeners.push_back(info);
    }
    // Compares the number of listeners placed with the number gathered. With 60 gathered and 59
    // placed the error is logged, and the table is still returned without the listener that found
    // no row. An order row that matches no listener changes neither number, so it does not set
    // this off.
    if (tables.hookListeners.size() != listeners.size())
        Log::Error("[Game Core] A hook listener is missing from the binding order table");

    tables.remoteVariables = RemoteVariables();
    return tables;
}

}  // namespace pv
