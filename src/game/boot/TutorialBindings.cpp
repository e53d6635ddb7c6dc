/*
 * Appends the tutorial's module references and remote variables to lists owned by the caller. Both
 * functions only push rows, in the order written, and neither reads nor clears what a list already
 * holds, so calling one twice on the same list doubles its rows.
 */
#include "game/boot/TutorialBindings.hpp"

#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/RankUpWindow.hpp"
#include "game/progression/DrawNewBird.hpp"
#include "game/progression/NestUpgrade.hpp"
#include "game/progression/SchoolUpgrade.hpp"
#include "game/progression/TutorialModule.hpp"

namespace pv {

void AppendTutorialModuleReferences(std::vector<ModuleReferenceInfo>& out) {
    out.push_back(ModuleRef(&TutorialStep::_interfaceModule, "InterfaceModule", "_interfaceModule",
                            "TutorialStep", "pv::TutorialStep"));
    out.push_back(ModuleRef(&TutorialStep::_currencyModule, "CurrencyModule", "_currencyModule",
                            "TutorialStep", "pv::TutorialStep"));
    out.push_back(ModuleRef(&TutorialStep::_experienceModule, "ExperienceModule", "_experienceModule",
                            "TutorialStep", "pv::TutorialStep"));
    // Here the tutorial module is the one referred to: the rank-up window holds it, whereas the
    // rows above give TutorialStep its modules.
    out.push_back(ModuleRef(&RankUpWindow::_tutorialModule, "TutorialModule", "_tutorialModule",
                            "RankUpWindow", "pv::RankUpWindow"));
}

// All three classes call their field _processedBirdsToStart, so only the key, the address and the
// class name tell the rows apart. A row copied for another step needs each of these changed.
void AppendTutorialRemoteVariables(std::vector<RemoteVariableInfo>& out) {
    out.push_back(RemoteVar("birds_to_enable_nest_upgrade", &NestUpgrade::_processedBirdsToStart,
                            "pv::NestUpgrade", "_processedBirdsToStart"));
    out.push_back(RemoteVar("birds_to_enable_school_upgrade", &SchoolUpgrade::_processedBirdsToStart,
                            "pv::SchoolUpgrade", "_processedBirdsToStart"));
    out.push_back(RemoteVar("birds_to_enable_birds_draw", &DrawNewBird::_processedBirdsToStart,
                            "pv::DrawNewBird", "_processedBirdsToStart"));
}

}  // namespace pv
