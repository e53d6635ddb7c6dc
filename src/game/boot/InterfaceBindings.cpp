/*
 * Fills the interface's share of three tables: which module a field refers to, which method
 * answers a hook, and which remote variable belongs to which field. Each function pushes rows onto
 * a vector the caller owns and leaves the rows already in it alone, so calling one twice on the
 * same vector would repeat its rows. Every row pairs a C++ member with text that names it. The
 * compiler checks the member but not the text, so a rename has to be carried into the strings by
 * hand.
 */
#include "game/boot/InterfaceBindings.hpp"

#include "game/core/ReferenceModule.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/BoosterButton.hpp"
#include "game/interface/buttons/OpenFlyingSchoolUpgradeButton.hpp"
#include "game/interface/buttons/OpenNestsUpgradeButton.hpp"
#include "game/interface/buttons/OpenReceptionUpgradeButton.hpp"
#include "game/interface/hud/CurrencyDisplay.hpp"
#include "game/interface/hud/InterfacePosition.hpp"
#include "game/interface/hud/RankDisplay.hpp"
#include "game/interface/scroll/ElementScroll.hpp"
#include "game/interface/scroll/MapScroll.hpp"
#include "game/interface/windows/AirshipWindow.hpp"
#include "game/interface/windows/BirdCardDisplay.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/BoosterWindow.hpp"
#include "game/interface/windows/FlyingSchoolUpgradeWindow.hpp"
#include "game/interface/windows/IMissions.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"
#include "game/interface/windows/LoadingScreen.hpp"
#include "game/interface/windows/MissionsWindow.hpp"
#include "game/interface/windows/OfflineBonusWindow.hpp"
#include "game/interface/windows/RankUpWindow.hpp"
#include "game/interface/windows/ReceptionUpgradeWindow.hpp"
#include "game/interface/windows/SchoolManagerWindow.hpp"
#include "game/interface/windows/SettingsWindow.hpp"
#include "game/interface/windows/StageManagerWindow.hpp"
#include "game/services/AudioModule.hpp"
#include "game/services/SDKManager.hpp"
#include "game/services/VibrationsModule.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/CameraSettingsModule.hpp"

namespace pv {

// Each row holds the field's address, then four texts: the module's type, the field, the owner's
// short name and the owner's name with its namespace. They are all plain strings, so swapping two
// of them still compiles. A class with several modules takes one row per field, as MissionsWindow
// does with three. Removing a field breaks the build here, whereas a new field without a row
// compiles with no complaint.
void AppendInterfaceModuleReferences(std::vector<ModuleReferenceInfo>& out) {
    // Window framework.
    out.push_back(ModuleRef(&InterfaceModule::_referenceModule, "ReferenceModule", "_referenceModule",
                            "InterfaceModule", "pv::InterfaceModule"));
    // Among the windows, InterfaceModule and CameraSettingsModule are recorded only here, under
    // InterfaceWindow; the rows for individual windows further down do not repeat them.
    out.push_back(ModuleRef(&InterfaceWindow::_interfaceModule, "InterfaceModule", "_interfaceModule",
                            "InterfaceWindow", "pv::InterfaceWindow"));
    out.push_back(ModuleRef(&InterfaceWindow::_cameraSettingsModule, "CameraSettingsModule",
                            "_cameraSettingsModule", "InterfaceWindow", "pv::InterfaceWindow"));
    // The counters.
    out.push_back(ModuleRef(&CurrencyDisplay::_currencyModule, "CurrencyModule", "_currencyModule",
                            "CurrencyDisplay", "pv::CurrencyDisplay"));
    out.push_back(ModuleRef(&RankDisplay::_experienceModule, "ExperienceModule", "_experienceModule",
                            "RankDisplay", "pv::RankDisplay"));
    // The rewarded videos' events carry the mission number.
    out.push_back(ModuleRef(&SDKManager::_experienceModule, "ExperienceModule", "_experienceModule",
                            "SDKManager", "pv::SDKManager"));
    // The field's name does not give its type away: `_camera` is recorded as a
    // CameraSettingsModule, so the two texts have to be kept apart when this row is edited.
    out.push_back(ModuleRef(&InterfacePosition::_camera, "CameraSettingsModule", "_camera",
                            "InterfacePosition", "pv::InterfacePosition"));
    // Upgrade windows and their open buttons.
    out.push_back(ModuleRef(&OpenUpgradesButton::_currencyModule, "CurrencyModule", "_currencyModule",
                            "OpenUpgradesButton", "pv::OpenUpgradesButton"));
    // Recorded once under OpenUpgradesButton instead of once per concrete button. In C++ the
    // address of an inherited member has the type of the class that declares it, so writing a
    // derived button here would still yield the same member.
    out.push_back(ModuleRef(&OpenUpgradesButton::_interfaceModule, "InterfaceModule", "_interfaceModule",
                            "OpenUpgradesButton", "pv::OpenUpgradesButton"));
    // Of the three concrete upgrade buttons only this one has a module row of its own; the nests
    // and reception buttons appear only among the listeners.
    out.push_back(ModuleRef(&OpenFlyingSchoolUpgradeButton::_referenceModule, "ReferenceModule",
                            "_referenceModule", "OpenFlyingSchoolUpgradeButton",
                            "pv::OpenFlyingSchoolUpgradeButton"));
    // The recorded name is "currencyModule", without the underscore the C++ member carries, so the
    // text cannot be derived mechanically from the member's spelling.
    out.push_back(ModuleRef(&UpgradeWindowBase::_currencyModule, "CurrencyModule", "currencyModule",
                            "UpgradeWindowBase", "pv::UpgradeWindowBase"));
    out.push_back(ModuleRef(&FlyingSchoolUpgradeWindow::_referenceModule, "ReferenceModule",
                            "_referenceModule", "FlyingSchoolUpgradeWindow",
                            "pv::FlyingSchoolUpgradeWindow"));
    out.push_back(ModuleRef(&ReceptionUpgradeWindow::_birdsModule, "BirdsModule", "_birdsModule",
                            "ReceptionUpgradeWindow", "pv::ReceptionUpgradeWindow"));
    out.push_back(ModuleRef(&BoosterButton::_boosterModule, "BoosterModule", "_boosterModule",
                            "BoosterButton", "pv::BoosterButton"));
    // Manager windows.
    out.push_back(ModuleRef(&ManagerWindowBase::_experienceModule, "ExperienceModule", "_experienceModule",
                            "ManagerWindowBase", "pv::ManagerWindowBase"));
    // Bird draw.
    out.push_back(ModuleRef(&BirdDrawWindow::_birdsModule, "BirdsModule", "_birdsModule", "BirdDrawWindow",
                            "pv::BirdDrawWindow"));
    out.push_back(ModuleRef(&BirdCardDisplay::_birdsModule, "BirdsModule", "_birdsModule", "BirdCardDisplay",
                            "pv::BirdCardDisplay"));
    // Booster and missions windows.
    out.push_back(ModuleRef(&BoosterWindow::_boosterModule, "BoosterModule", "_boosterModule",
                            "BoosterWindow", "pv::BoosterWindow"));
    out.push_back(ModuleRef(&MissionsWindow::_missionsModule, "MissionsModule", "_missionsModule",
                            "MissionsWindow", "pv::MissionsWindow"));
    out.push_back(ModuleRef(&MissionsWindow::_experienceModule, "ExperienceModule", "_experienceModule",
                            "MissionsWindow", "pv::MissionsWindow"));
    out.push_back(ModuleRef(&MissionsWindow::_currencyModule, "CurrencyModule", "_currencyModule",
                            "MissionsWindow", "pv::MissionsWindow"));
    // Rank-up.
    out.push_back(ModuleRef(&RankUpWindow::_experienceModule, "ExperienceModule", "_experienceModule",
                            "RankUpWindow", "pv::RankUpWindow"));
    out.push_back(ModuleRef(&RankUpWindow::_currencyModule, "CurrencyModule", "_currencyModule",
                            "RankUpWindow", "pv::RankUpWindow"));
    // The airship's prize and the offline bonus.
    out.push_back(ModuleRef(&AirshipWindow::_experienceModule, "ExperienceModule", "_experienceModule",
                            "AirshipWindow", "pv::AirshipWindow"));
    out.push_back(ModuleRef(&AirshipWindow::_currencyModule, "CurrencyModule", "_currencyModule",
                            "AirshipWindow", "pv::AirshipWindow"));
    out.push_back(ModuleRef(&OfflineBonusWindow::_currencyModule, "CurrencyModule", "_currencyModule",
                            "OfflineBonusWindow", "pv::OfflineBonusWindow"));
    // The settings window's switches.
    out.push_back(ModuleRef(&SettingsWindow::_audioModule, "AudioModule", "_audioModule", "SettingsWindow",
                            "pv::SettingsWindow"));
    out.push_back(ModuleRef(&SettingsWindow::_vibrationsModule, "VibrationsModule", "_vibrationsModule",
                            "SettingsWindow", "pv::SettingsWindow"));
    // The element scrolls and the map's drag.
    out.push_back(ModuleRef(&ElementScroll::_referenceModule, "ReferenceModule", "_referenceModule",
                            "ElementScroll", "pv::ElementScroll"));
    out.push_back(ModuleRef(&MapScroll::_referenceModule, "ReferenceModule", "_referenceModule", "MapScroll",
                            "pv::MapScroll"));
    out.push_back(ModuleRef(&MapScroll::_cameraSettingsModule, "CameraSettingsModule",
                            "_cameraSettingsModule", "MapScroll", "pv::MapScroll"));
    out.push_back(ModuleRef(&MapScroll::_interfaceModule, "InterfaceModule", "_interfaceModule", "MapScroll",
                            "pv::MapScroll"));
}

// The class and the method are template arguments, fixed at compile time, while the hook kind and
// the two names are ordinary arguments. The hook given in the row ties the method to its event,
// not the method's own name: CurrencyDisplay::Refresh and RankUpWindow::BindEvents both answer
// OnGameReady, and OfflineBonusWindow::OnInit answers OnRemoteVariablesInitialized.
void AppendInterfaceListeners(std::vector<HookListenerInfo>& out) {
    using H = HookKind;
    // Window framework.
    // The counters.
    out.push_back(ObjectListener<CurrencyDisplay, &CurrencyDisplay::Refresh>(H::OnGameReady,
                                                                             "CurrencyDisplay", "Refresh"));
    // A row holds one method, so the rank, the progress bar and the location name take a row each
    // although all three answer OnLocationReady.
    out.push_back(ObjectListener<RankDisplay, &RankDisplay::RefreshRank>(H::OnLocationReady, "RankDisplay",
                                                                         "RefreshRank"));
    out.push_back(ObjectListener<RankDisplay, &RankDisplay::RefreshProgressBar>(
        H::OnLocationReady, "RankDisplay", "RefreshProgressBar"));
    out.push_back(ObjectListener<RankDisplay, &RankDisplay::SetLocationName>(
        H::OnLocationReady, "RankDisplay", "SetLocationName"));
    out.push_back(ObjectListener<LoadingScreen, &LoadingScreen::OnGameReady>(H::OnGameReady, "LoadingScreen",
                                                                             "OnGameReady"));
    // Upgrade windows and their open buttons.
    out.push_back(ObjectListener<FlyingSchoolUpgradeWindow, &FlyingSchoolUpgradeWindow::OnLocationReady>(
        H::OnLocationReady, "FlyingSchoolUpgradeWindow", "OnLocationReady"));
    // The method belongs to OpenUpgradesButton, so its address alone would not tell the three
    // buttons apart; the first template argument does. The text follows that concrete class too,
    // which is why it reads "OpenFlyingSchoolUpgradeButton" and not "OpenUpgradesButton". Another
    // kind of button would need its own row for this hook and one more for OnGameReady.
    out.push_back(ObjectListener<OpenFlyingSchoolUpgradeButton, &OpenUpgradesButton::OnLocationReady>(
        H::OnLocationReady, "OpenFlyingSchoolUpgradeButton", "OnLocationReady"));
    out.push_back(ObjectListener<OpenNestsUpgradeButton, &OpenUpgradesButton::OnLocationReady>(
        H::OnLocationReady, "OpenNestsUpgradeButton", "OnLocationReady"));
    out.push_back(ObjectListener<OpenReceptionUpgradeButton, &OpenUpgradesButton::OnLocationReady>(
        H::OnLocationReady, "OpenReceptionUpgradeButton", "OnLocationReady"));
    // The same three classes again, because a row carries a single hook kind: 3 buttons times 2
    // hooks makes 6 rows.
    out.push_back(ObjectListener<OpenFlyingSchoolUpgradeButton, &OpenUpgradesButton::OnGameReady>(
        H::OnGameReady, "OpenFlyingSchoolUpgradeButton", "OnGameReady"));
    out.push_back(ObjectListener<OpenNestsUpgradeButton, &OpenUpgradesButton::OnGameReady>(
        H::OnGameReady, "OpenNestsUpgradeButton", "OnGameReady"));
    out.push_back(ObjectListener<OpenReceptionUpgradeButton, &OpenUpgradesButton::OnGameReady>(
        H::OnGameReady, "OpenReceptionUpgradeButton", "OnGameReady"));
    out.push_back(ObjectListener<BoosterButton, &BoosterButton::OnGameReady>(H::OnGameReady, "BoosterButton",
                                                                             "OnGameReady"));
    // Manager windows.
    out.push_back(ObjectListener<SchoolManagerWindow, &SchoolManagerWindow::OnGameReady>(
        H::OnGameReady, "SchoolManagerWindow", "OnGameReady"));
    out.push_back(ObjectListener<StageManagerWindow, &StageManagerWindow::OnGameReady>(
        H::OnGameReady, "StageManagerWindow", "OnGameReady"));
    // Booster and missions windows.
    out.push_back(ObjectListener<BoosterWindow, &BoosterWindow::OnGameReady>(H::OnGameReady, "BoosterWindow",
                                                                             "OnGameReady"));
    out.push_back(ObjectListener<MissionsWindow, &MissionsWindow::OnGameReady>(
        H::OnGameReady, "MissionsWindow", "OnGameReady"));
    // The offline bonus's window.
    out.push_back(ObjectListener<OfflineBonusWindow, &OfflineBonusWindow::OnInit>(
        H::OnRemoteVariablesInitialized, "OfflineBonusWindow", "OnInit"));
    // Rank-up.
    out.push_back(ObjectListener<RankUpWindow, &RankUpWindow::BindEvents>(H::OnGameReady, "RankUpWindow",
                                                                          "BindEvents"));
    // RankUpWindow answers two hooks with two different methods. With its remote variable below,
    // it has rows in all three tables, so renaming the class touches each function here.
    out.push_back(ObjectListener<RankUpWindow, &RankUpWindow::OnLocationReady>(
        H::OnLocationReady, "RankUpWindow", "OnLocationReady"));
}

// The first text is the remote variable's key and the address after it is the field tied to that
// key; the last two texts name the owner, with its namespace, and the field. The key is
// independent of the C++ name: renaming `_rewardParams` changes the address and the last text,
// while "rank_up_rewards_params" has to stay as it is.
void AppendInterfaceRemoteVariables(std::vector<RemoteVariableInfo>& out) {
    out.push_back(RemoteVar("rank_up_rewards_params", &RankUpWindow::_rewardParams, "pv::RankUpWindow",
                            "_rewardParams"));
}

}  // namespace pv
