/*
 * Guides the purchase of a stage and then the draw of its first bird. HandleStep points at the
 * purchase button until the stage is unlocked, and goes on to GuideDraw only if the desk has no
 * bird yet. GuideDraw follows the draw from egg to dealt card to chosen card, and leaves early
 * when the draw window closes without a choice.
 */
#include "game/progression/StagePurchase.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/TaskAwaiters.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/BirdCardDisplay.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv {

std::string StagePurchase::MissingReference() const {
    if (!purchaseButton) return "purchaseButton";
    if (!stage) return "stage";
    if (!eggButton) return "eggButton";
    if (!crackedEgg) return "crackedEgg";
    return {};
}

Task StagePurchase::HandleStep() {
    Handle<Stage> target = stage;
    {
        auto next = Tutorial().SetHandWithDescription(
            Text, *purchaseButton, [target] { return !target || target->IsUnlocked(); }, false, false, false);
        co_await std::move(next);
    }
    const Reception* desk = target ? target->reception.Get() : nullptr;
    // Covers a stage that already has its bird, for which there is no draw to lead.
    if (desk == nullptr || desk->UnlockedBirdsCount() >= 1) co_return;
    {
        auto next = GuideDraw(Tutorial(), eggButton.Get(), crackedEgg.Get(), cards);
        co_await std::move(next);
    }
}

Task StagePurchase::GuideDraw(TutorialModule& tutorial, GameObject* eggButton, GameObject* crackedEgg,
                              std::vector<Handle<BirdCardDisplay>> cards) {
    // The raw pointer becomes a handle before the first wait, so an egg destroyed later reads as
    // null and counts as cracked.
    Handle<GameObject> cracked(crackedEgg);
    auto isCracked = [cracked] { return !cracked || cracked->ActiveInHierarchy(); };
    if (eggButton != nullptr) {
        auto next = tutorial.SetHand(*eggButton, isCracked);
        co_await std::move(next);
    }
    // Asked again after every wait, since the player may choose a card at any moment; null means
    // none is chosen yet.
    auto chosen = [cards]() -> BirdCardDisplay* {
        for (const Handle<BirdCardDisplay>& card : cards)
            if (BirdCardDisplay* c = card.Get(); c != nullptr && c->IsChosen) return c;
        return nullptr;
    };
    auto drawOpen = [] {
        const BirdDrawWindow* window =
            _interfaceModule != nullptr ? _interfaceModule->Get<BirdDrawWindow>() : nullptr;
        return window != nullptr && window->IsOpen();
    };
    // A hand on the first dealt card, so the pick is led too; any card will do.
    BirdCardDisplay* first = nullptr;
    {
        // Ends on the first active card in list order, on a choice, or on a closed draw. The
        // captures by reference hold because the locals live in the coroutine frame across the
        // wait.
        auto wait = WaitUntil([&] {
            for (const Handle<BirdCardDisplay>& card : cards)
                if (BirdCardDisplay* c = card.Get(); c != nullptr && c->GetGameObject().ActiveInHierarchy()) {
                    first = c;
                    return true;
                }
            return chosen() != nullptr || !drawOpen();
        });
        co_await wait;
    }
    // No hand is needed if the player has already chosen, and none can be shown for a card without
    // a back button.
    if (chosen() == nullptr && first != nullptr && first->backButton) {
        auto next = tutorial.SetHand(first->backButton->GetGameObject(),
                                     [&] { return chosen() != nullptr || !drawOpen(); });
        co_await std::move(next);
    }
    {
        // Still needed when the hand above was skipped, because nothing has waited for the choice
        // in that case.
        auto wait = WaitUntil([&] { return chosen() != nullptr || !drawOpen(); });
        co_await wait;
    }
    BirdCardDisplay* card = chosen();
    if (card == nullptr) co_return;
    // The card is followed through a handle from here on, as it may be destroyed during the waits
    // below.
    Handle<BirdCardDisplay> picked(*card);
    Log::Info("[Tutorial] Chosen card: " + (card->birdName ? card->birdName->Text() : card->Identifier));
    // The card settles on its place, and its tap takes the bird, once the result shows.
    const BirdDrawWindow* window =
        _interfaceModule != nullptr ? _interfaceModule->Get<BirdDrawWindow>() : nullptr;
    Handle<GameObject> result(window != nullptr ? window->secondStepContainer.Get() : nullptr);
    {
        // A missing result container ends the wait at once instead of blocking the step.
        auto wait = WaitUntil([picked, result] {
            return !picked || !picked->GetGameObject().ActiveInHierarchy() || !result ||
                   result->ActiveInHierarchy();
        });
        co_await wait;
    }
    if (!picked || !picked->GetGameObject().ActiveInHierarchy()) co_return;
    // True once the card is gone or hidden, which is what ends the hand below.
    auto showing = [picked] { return !picked || !picked->GetGameObject().ActiveInHierarchy(); };
    {
        // The position is read once, so the wait for the result has to come first: a card still
        // moving would leave the hand in the wrong place.
        auto next = tutorial.SetHand(picked->GetTransform().Position(), showing);
        co_await std::move(next);
    }
}

}  // namespace pv
