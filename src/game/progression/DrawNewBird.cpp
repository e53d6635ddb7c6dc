/*
 * Leads the player through drawing another bird kind once enough birds are handled and the coins
 * cover the price. HandleStep waits for that moment, holds the upgrade window's exit, then loops
 * from the open button to the purchase button to the draw itself until the desk has more than one
 * kind. A second kind, however it was gained, ends the wait and the loop, after which the upgrades
 * section and the exit are given back.
 */
#include "game/progression/DrawNewBird.hpp"

#include "engine/GameObject.hpp"
#include "engine/TaskAwaiters.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/Egg.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/ReceptionUpgradeWindow.hpp"
#include "game/progression/StagePurchase.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/world/Reception.hpp"

namespace pv {

std::string DrawNewBird::MissingReference() const {
    if (!openUpgradeButton) return "openUpgradeButton";
    if (!purchaseBirdButton) return "purchaseBirdButton";
    if (!reception) return "reception";
    return {};
}

Task DrawNewBird::HandleStep() {
    Handle<Reception> desk = reception;
    // Birds are counted from the start of this step, not from the desk's total: with 12 handled
    // already and 5 required, the wait needs a count of 17.
    const int start = desk->HandledBirdsCounter();
    const int birds = _processedBirdsToStart;
    // Also true once the desk is gone, which ends the step and lets the wait below use desk after
    // testing this first.
    auto hasSecondKind = [desk] { return !desk || desk->UnlockedBirdsCount() > 1; };
    {
        auto wait = WaitUntil([desk, start, birds, hasSecondKind] {
            if (hasSecondKind()) return true;
            const ReceptionMath* math = desk->MathParams();
            // Without math parameters the price counts as 0, so the bird count and the open
            // windows decide alone.
            const double price = math != nullptr ? math->NextBirdPrice() : 0.0;
            return desk->HandledBirdsCounter() - start >= birds && _currencyModule != nullptr &&
                   _currencyModule->Coins().Current() >= price && NoWindowOpen();
        });
        co_await wait;
    }
    auto* window = _interfaceModule != nullptr
                       ? _interfaceModule->Find<ReceptionUpgradeWindow>("ReceptionUpgradeWindow")
                       : nullptr;
    auto* draw =
        _interfaceModule != nullptr ? _interfaceModule->Find<BirdDrawWindow>("BirdDrawWindow") : nullptr;
    Handle<InterfaceWindow> shown(window);
    Handle<InterfaceWindow> drawShown(draw);
    ActionButton* exit = window != nullptr ? window->ExitButton() : nullptr;
    HoldExit(window, exit);
    if (GameObject* slots = slotsSection.Get()) slots->SetActive(true);
    if (GameObject* upgrades = upgradesSection.Get()) upgrades->SetActive(false);
    // A lap can end without a draw, for instance when the player closes the upgrade window, so the
    // hand starts again at the open button.
    while (!hasSecondKind()) {
        {
            auto next = Tutorial().SetHandWithDescription(
                Text, *openUpgradeButton,
                [shown, hasSecondKind] { return hasSecondKind() || !shown || IsOpen(shown); }, true, false,
                false);
            co_await std::move(next);
        }
        {
            auto next = Tutorial().SetHand(*purchaseBirdButton, [shown, drawShown, hasSecondKind] {
                return hasSecondKind() || !IsOpen(shown) || IsOpen(drawShown);
            });
            co_await std::move(next);
        }
        // The purchase hand also ends on a closed upgrade window or an unlocked kind; the loop
        // condition tells these apart.
        if (!IsOpen(drawShown)) continue;
        // The draw is led as the first one was.
        Egg* egg = draw->egg.Get();
        {
            auto next = StagePurchase::GuideDraw(
                Tutorial(), egg != nullptr && egg->button ? &egg->button->GetGameObject() : nullptr,
                egg != nullptr ? egg->crackedContainer.Get() : nullptr, draw->cards);
            co_await std::move(next);
        }
        {
            // Holds the next check, and with it the release of the exit, until the draw window has
            // closed.
            auto wait = WaitUntil([drawShown] { return !IsOpen(drawShown); });
            co_await wait;
        }
    }
    if (GameObject* upgrades = upgradesSection.Get()) upgrades->SetActive(true);
    {
        auto next = ReleaseExit(window, exit);
        co_await std::move(next);
    }
}

}  // namespace pv
