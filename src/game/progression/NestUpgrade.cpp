/*
 * Leads the player to buy a nests upgrade. The step waits on the processed bird count and the
 * state of the nests, turns the upgrade button on, then hands the upgrade window to LeadUpgrade.
 */
#include "game/progression/NestUpgrade.hpp"

#include "engine/GameObject.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/NestsUpgradeWindow.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv {

Task NestUpgrade::HandleStep() {
    Handle<Reception> desk = reception;
    {
        // Looked up anew on each call through the handle, so a desk or stage that goes away during
        // the wait reads as null.
        auto nests = [desk]() -> const NestsMath* {
            const Stage* stage = desk ? desk->GetStage() : nullptr;
            return stage != nullptr ? stage->GetNestsMath() : nullptr;
        };
        // Missing nests answer yes to the first condition and no to the second, which holds from
        // level 2 up.
        auto next = WaitForTrigger(
            _processedBirdsToStart, [nests] { return nests() == nullptr || nests()->CanUpgrade(); },
            [nests] { return nests() != nullptr && nests()->Level() > 1; });
        co_await std::move(next);
    }
    openUpgradeButton->SetActive(true);
    auto* window = _interfaceModule != nullptr
                       ? _interfaceModule->Find<NestsUpgradeWindow>("NestsUpgradeWindow")
                       : nullptr;
    {
        auto next = LeadUpgrade(window, Text, true);
        co_await std::move(next);
    }
}

}  // namespace pv
