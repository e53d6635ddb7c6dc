#include "game/progression/SecondStagePurchase.hpp"

#include "engine/GameObject.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/TaskAwaiters.hpp"
#include "game/interface/scroll/StageScroll.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/world/Stage.hpp"

namespace pv {

std::string SecondStagePurchase::MissingReference() const {
    if (!secondStage) return "secondStage";
    if (!purchaseButton) return "purchaseButton";
    return {};
}

Task SecondStagePurchase::HandleStep() {
    Handle<Stage> stage = secondStage;
    auto unlocked = [stage] { return !stage || stage->IsUnlocked(); };
    while (!unlocked()) {
        {
            auto wait = WaitUntil(
                [stage, unlocked] { return unlocked() || (stage->CanUnlockForCoins() && NoWindowOpen()); });
            co_await wait;
        }
        if (unlocked()) break;
        if (StageScroll* scroll = stageScroll.Get()) {
            SequenceHandle glide = scroll->ScrollToStage(*stage);
            {
                auto wait = WaitUntil([glide] { return !glide.IsActive(); });
                co_await wait;
            }
        }
        // Until bought, or until the coins fall short again (spent elsewhere): then it waits anew. The
        // glide leaves the stage's sign where the top panel would cover it: the panel goes low.
        {
            auto next = Tutorial().SetHandWithDescription(
                Text, *purchaseButton,
                [stage, unlocked] { return unlocked() || !stage->CanUnlockForCoins(); }, true, false, true,
                TutorialModule::PanelPlace::Low);
            co_await std::move(next);
        }
    }
}

}  // namespace pv
