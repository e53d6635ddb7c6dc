/*
 * Builds an upgrade lesson from two coroutines: one polls for the right moment, the other walks
 * the player from the open button to a bought level. Their conditions hold handles instead of raw
 * pointers, so a desk or window that goes away while they wait does not leave the player stuck on
 * it.
 */
#include "game/progression/UpgradeTutorialStep.hpp"

#include "engine/GameObject.hpp"
#include "engine/TaskAwaiters.hpp"
#include "game/economy/UpgradableElementMath.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/interface/windows/UpgradeWindowBase.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/world/Reception.hpp"

namespace pv {

std::string UpgradeTutorialStep::MissingReference() const {
    // The desk is not checked here, because WaitForTrigger takes a missing one as having served
    // enough.
    return openUpgradeButton ? "" : "openUpgradeButton";
}

// A null window counts as upgraded, but a window without math does not. Level 1 gives false, level
// 2 true.
bool UpgradeTutorialStep::Upgraded(const UpgradeWindowBase* window) {
    return window == nullptr || (window->Math() != nullptr && window->Math()->Level() > 1);
}

Task UpgradeTutorialStep::WaitForTrigger(int birds, std::function<bool()> ready, std::function<bool()> done) {
    Handle<Reception> desk = reception;
    // Served birds count from this call: with the counter at 12 and `birds` 3, the wait needs 15.
    const int start = desk ? desk->HandledBirdsCounter() : 0;
    {
        auto wait = WaitUntil([desk, start, birds, ready, done] {
            if (done && done()) return true;
            const int served = desk ? desk->HandledBirdsCounter() - start : birds;
            return served >= birds && (!ready || ready()) && NoWindowOpen();
        });
        co_await wait;
    }
}

Task UpgradeTutorialStep::LeadUpgrade(UpgradeWindowBase* window, const char* text, bool compact) {
    Handle<InterfaceWindow> shown(window);
    Handle<UpgradeWindowBase> typed(window);
    auto upgraded = [typed] { return !typed || (typed->Math() != nullptr && typed->Math()->Level() > 1); };
    ActionButton* exit = window != nullptr ? window->ExitButton() : nullptr;
    HoldExit(window, exit);
    while (!upgraded()) {
        {
            auto next = Tutorial().SetHandWithDescription(
                text, *openUpgradeButton, [shown] { return !shown || IsOpen(shown); }, true, compact, false);
            co_await std::move(next);
        }
        CurrencyButton* buy = typed ? typed->UpgradeButton() : nullptr;
        // Leaves the loop instead of returning, so the exit hidden above is still given back
        // below.
        if (buy == nullptr) break;
        {
            auto next = Tutorial().SetHand(buy->GetGameObject(),
                                           [shown, upgraded] { return upgraded() || !IsOpen(shown); });
            co_await std::move(next);
        }
    }
    {
        auto next = ReleaseExit(window, exit);
        co_await std::move(next);
    }
}

}  // namespace pv
