/*
 * Guides the purchase of a nest in two stages: wait until the coins cover its price and no window
 * is open, then show the button and point at it until the nest is bought.
 */
#include "game/progression/SecondNestPurchase.hpp"

#include "engine/GameObject.hpp"
#include "engine/TaskAwaiters.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/world/Nest.hpp"
#include "game/world/Stage.hpp"

namespace pv {

std::string SecondNestPurchase::MissingReference() const {
    // Returns the name of the first unset handle, or an empty string when all three are set.
    if (!purchaseButton) return "purchaseButton";
    if (!nest) return "nest";
    if (!stage) return "stage";
    return {};
}

Task SecondNestPurchase::HandleStep() {
    Handle<Stage> target = stage;
    Handle<Nest> bought = nest;
    {
        auto wait = WaitUntil([target, bought] {
            // A nest already bought, or an object that is gone, ends the wait, whatever the coins.
            if (!target || !bought || bought->IsPurchased()) return true;
            const NestsMath* math = target->GetNestsMath();
            const double price = math != nullptr ? math->NestNestPrice() : 0.0;
            return _currencyModule != nullptr && _currencyModule->Coins().Current() >= price &&
                   NoWindowOpen();
        });
        co_await wait;
    }
    // The wait also ends when there is nothing left to buy, so this is checked again before the
    // button appears.
    if (!bought || bought->IsPurchased()) co_return;
    purchaseButton->SetActive(true);
    {
        auto next = Tutorial().SetHandWithDescription(
            Text, *purchaseButton, [bought] { return !bought || bought->IsPurchased(); }, true, true, false);
        co_await std::move(next);
    }
}

}  // namespace pv
