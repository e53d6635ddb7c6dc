/*
 * Leads the player through hiring a stage manager and starting its booster. After a wait for
 * coins, rank and a clear screen, a loop points at the open, hire and booster buttons in turn.
 * Closing the window early sends the loop back to the open button. The window's exit is held
 * before the loop and released after it.
 */
#include "game/progression/StageManagerPurchase.hpp"

#include "engine/GameObject.hpp"
#include "engine/TaskAwaiters.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/ManagerParameters.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/StageManagerWindow.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/world/StageManager.hpp"

namespace pv {

// The bird shadow is not in this list, as the step can run without it.
std::string StageManagerPurchase::MissingReference() const {
    if (!openButton) return "openButton";
    if (!hireButton) return "hireButton";
    if (!enableBoosterButton) return "enableBoosterButton";
    if (!manager) return "manager";
    return {};
}

Task StageManagerPurchase::HandleStep() {
    Handle<StageManager> hired = manager;
    {
        auto wait = WaitUntil([hired] {
            // A manager hired before this step skips the price and rank checks, but may still need
            // its booster started.
            if (!hired || hired->IsUnlocked()) return true;
            const ManagerParameters& params = hired->Params();
            return _currencyModule != nullptr && _currencyModule->Coins().Current() >= params.hirePrice &&
                   _experienceModule != nullptr && _experienceModule->Rank() >= params.unlockRank &&
                   NoWindowOpen();
        });
        co_await wait;
    }
    hired->GetGameObject().SetActive(true);
    auto* window = _interfaceModule != nullptr
                       ? _interfaceModule->Find<StageManagerWindow>("StageManagerWindow")
                       : nullptr;
    Handle<InterfaceWindow> shown(window);
    ActionButton* exit = window != nullptr ? window->ExitButton() : nullptr;
    // Paired with ReleaseExit at the end, so a new way out of the loop must still reach that call.
    HoldExit(window, exit);
    Handle<GameObject> booster = enableBoosterButton;
    auto done = [hired] {
        // A cooldown counts as well as a running booster, so the step can also finish after the
        // booster has run out.
        return !hired || (hired->IsUnlocked() && (hired->IsBoosterActive() || hired->HasCooldown()));
    };
    while (!done()) {
        {
            // The figure stands bright beside its badge while the shadow is up.
            GameObject* figure = birdShadow.Get();
            // Keeps the figure's former layer name and order, so that both can be put back once
            // the hand is done.
            const auto layers =
                figure != nullptr ? Tutorial().SetFtuxLayer(*figure, false) : std::pair<std::string, int>();
            {
                auto next = Tutorial().SetHandWithDescription(
                    Text, *openButton, [shown] { return !shown || IsOpen(shown); }, true, false, false);
                co_await std::move(next);
            }
            // Fetched again through the handle because the figure may have been destroyed while
            // the hand was waiting.
            if (GameObject* f = birdShadow.Get()) TutorialModule::SetLayer(*f, layers.first, layers.second);
        }
        // Skipped on a later pass if the hire went through before the window was closed.
        if (!hired->IsUnlocked()) {
            auto next = Tutorial().SetHand(
                *hireButton, [hired, shown] { return !hired || hired->IsUnlocked() || !IsOpen(shown); });
            co_await std::move(next);
        }
        // The hand above also ends when the window closes or the manager goes away, so all three
        // are checked before pointing at the booster.
        if (hired && hired->IsUnlocked() && IsOpen(shown)) {
            auto next = Tutorial().SetHand(*booster, [done, shown] { return done() || !IsOpen(shown); });
            co_await std::move(next);
        }
    }
    {
        auto next = ReleaseExit(window, exit);
        co_await std::move(next);
    }
}

}  // namespace pv
