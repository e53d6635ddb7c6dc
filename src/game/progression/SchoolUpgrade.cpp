/*
 * Leads the player to buy a flying school upgrade. It waits on the processed bird count and the
 * school's level, turns the upgrade button on, and then lets LeadUpgrade guide the player through
 * the window.
 */
#include "game/progression/SchoolUpgrade.hpp"

#include "engine/GameObject.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/interface/windows/FlyingSchoolUpgradeWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/world/FlyingSchool.hpp"

namespace pv {

Task SchoolUpgrade::HandleStep() {
    Handle<FlyingSchool> school = flyingSchool;
    {
        // Both conditions check the handle and the math on every call, since the school may go
        // away during the wait. Without them the first is true and the second false.
        auto next = WaitForTrigger(
            _processedBirdsToStart,
            [school] {
                return !school || school->MathParams() == nullptr || school->MathParams()->CanUpgrade();
            },
            [school] {
                return school && school->MathParams() != nullptr && school->MathParams()->Level() > 1;
            });
        co_await std::move(next);
    }
    openUpgradeButton->SetActive(true);
    auto* window = _interfaceModule != nullptr
                       ? _interfaceModule->Find<FlyingSchoolUpgradeWindow>("FlyingSchoolUpgradeWindow")
                       : nullptr;
    {
        auto next = LeadUpgrade(window, Text, false);
        co_await std::move(next);
    }
}

}  // namespace pv
