/*
 * Builds the default tables from which the registry creates modules, fills references and calls
 * hooks. Default() arranges the module classes and hook listeners by the order tables, while
 * provided modules, references and remote variables keep the order written here. A class or
 * listener row therefore takes effect only if its names match a row in the order table.
 */
#include "game/core/GameTables.hpp"

#include <cstring>

#include "engine/Log.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/HookOrder.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/EconomyRemoteVariables.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/services/SDKManager.hpp"

namespace pv {
namespace {

// The classes built so far. A class that lands adds its rows here; the binding orders come from
// HookOrder.cpp, so where a row is written here does not matter.

std::vector<ProvidedModuleInfo> ProvidedModules() {
    // The `auto` parameter accepts member pointers of different types, provided each member
    // converts to IModule*. The member is read when `get` runs, so the registry receives what the
    // manager holds at registration, not when the table is built.
    auto member = [](const char* className, const char* memberName, auto pointer) {
        return ProvidedModuleInfo{className, memberName, [pointer](GameManager& manager) -> IModule* {
                                      return manager.*pointer;
                                  }};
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

std::vector<ModuleClassInfo> ModuleClasses() {
    return {
        ModuleClass<RemoteConfigModule>("RemoteConfigModule", "pv::RemoteConfigModule"),
        ModuleClass<CurrencyModule>("CurrencyModule", "pv::CurrencyModule"),
        ModuleClass<ExperienceModule>("ExperienceModule", "pv::ExperienceModule"),
    };
}

// Each row captures the address of a static field; the field itself is written when registration
// calls `assign`.
std::vector<ModuleReferenceInfo> ModuleReferences() {
    return {
        ModuleRef(&GameManager::_currencyModule, "CurrencyModule", "_currencyModule", "GameManager",
                  "pv::GameManager"),
        ModuleRef(&SDKManager::_currencyModule, "CurrencyModule", "_currencyModule", "SDKManager",
                  "pv::SDKManager"),
    };
}

std::vector<HookListenerInfo> Listeners() {
    using H = HookKind;
    // Object listeners run once for each GameManager found below the roots, static ones once per
    // notification. Class and function names must be spelled as in HookListenerOrder, since they
    // are matched as text.
    return {
        ObjectListener<GameManager, &GameManager::OnLocationLoad>(H::OnLocationLoad, "GameManager", "OnLocationLoad"),
        ObjectListener<GameManager, &GameManager::OnGameReady>(H::OnGameReady, "GameManager", "OnGameReady"),
        StaticListener(H::OnGameReady, "ExperienceModule", "OnGameReady", &ExperienceModule::OnGameReady),
        StaticListener(H::OnRemoteVariablesInitialized, "ExperienceModule", "SetRankThresholds",
                       &ExperienceModule::SetRankThresholds),
    };
}

std::vector<RemoteVariableInfo> RemoteVariables() {
    std::vector<RemoteVariableInfo> variables;
    AppendEconomyRemoteVariables(variables);
    variables.push_back(RemoteVar("ranks_experience", &ExperienceModule::_ranksExperience,
                                  "pv::ExperienceModule", "_ranksExperience", true));
    return variables;
}

}  // namespace

GameTables GameTables::Default() {
    GameTables tables;
    tables.providedModules = ProvidedModules();

    auto classes = ModuleClasses();
    // Walking the order table on the outside makes the result follow its rows, whatever the order
    // in ModuleClasses. Rows marked provided are skipped because those objects come from the
    // manager's members, not from `create`.
    for (const auto& row : ModuleOrder()) {
        if (row.provided) continue;
        for (auto& info : classes)
            if (info.name == row.name) tables.moduleClasses.push_back(info);
    }

    tables.moduleReferences = ModuleReferences();

    auto listeners = Listeners();
    for (const auto& row : HookListenerOrder()) {
        // All three fields are needed for a match: OnGameReady, for instance, is a function of
        // both GameManager and ExperienceModule.
        for (auto& info : listeners)
            if (info.hook == row.hook && info.className == row.className && info.functionName == row.functionName)
                tables.hookListeners.push_back(info);
    }
    // With the four listeners above, one lacking an order row leaves three in the table, and 3 !=
    // 4 logs the error. That listener is then not called.
    if (tables.hookListeners.size() != listeners.size())
        Log::Error("[Game Core] A hook listener is missing from the binding order table");

    tables.remoteVariables = RemoteVariables();
    return tables;
}

}  // namespace pv
