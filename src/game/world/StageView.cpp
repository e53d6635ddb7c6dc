/*
 * Draws a floor as open or covered, and picks what the cover offers from the stage's unlock
 * checks. The two hooks both run the one-time setup, then redraw, so either may come first. After
 * that, redraws are driven by events: this stage's or the previous stage's unlock, a rank change
 * and a completed tutorial step. Purchases and watched adverts go the other way, into the stage,
 * whose unlock event brings the result back to the cover.
 */
#include "game/world/StageView.hpp"

#include "engine/Log.hpp"
#include "engine/TransformExtensions.hpp"
#include "engine/World.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/world/ILocationSprites.hpp"
#include "game/world/Stage.hpp"
#include "game/world/TutorialProgress.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {
namespace {
using view::Show;
using view::Write;
void Dress(const Handle<SpriteRenderer>& renderer, std::string sprite) {
    if (SpriteRenderer* r = renderer.Get()) r->SetSprite(std::move(sprite));
}
}  // namespace

Stage* StageView::GetStage() const { return GetGameObject().GetComponent<Stage>(); }

Stage* StageView::PreviousStage() const { return _previousStage.Get(); }

void StageView::Setup() {
    // The flag is set before the search, so a failed setup is not retried and logs its error once.
    if (_setUp) return;
    _setUp = true;
    Stage* stage = GetStage();
    if (stage == nullptr) {
        Log::Error("[Stage] " + GetGameObject().Name() + " has a stage view but no stage");
        return;
    }
    Stage* previous = nullptr;
    bool listed = false;
    if (_referenceModule != nullptr) {
        const auto& stages = _referenceModule->stages;
        // List order decides the neighbour: a stage at position 2 follows the one at position 1,
        // and position 0 leaves no previous stage.
        for (std::size_t i = 0; i < stages.size(); ++i)
            if (stages[i].Get() == stage) {
                listed = true;
                if (i > 0) previous = stages[i - 1].Get();
                break;
            }
    }
    if (!listed) {
        // Without the reference list the stage before is the one with the index before.
        Log::Warning("[Stage] Stage " + std::to_string(stage->index + 1) +
                     " is not in the reference list of stages; its neighbour is found by index");
        for (Stage* other : GetWorld().FindAllObjectsOfType<Stage>())
            if (other->index == stage->index - 1) previous = other;
    }
    _previousStage = Handle<Stage>(previous);
    // Visibility depends on both the neighbour's unlock and the tutorial, so either event must
    // redraw. A stage with no neighbour is visible from the start and needs neither.
    if (previous != nullptr) {
        previous->OnStageUnlock.Subscribe(Life(), [this] { RefreshUi(); });
        TutorialProgress::OnStepCompleted().Subscribe(Life(), [this] { RefreshUi(); });
    }
}

bool StageView::IsVisible() const {
    const Stage* previous = PreviousStage();
    if (previous == nullptr) return true;
    return previous->IsUnlocked() && TutorialProgress::IsCompleted(TutorialProgress::StageManagerPurchase);
}

void StageView::RefreshUi() {
    Stage* stage = GetStage();
    if (stage == nullptr) return;
    const bool forAds = stage->CanUnlockForAds();
    const bool forCurrencies = stage->CanUnlockForCurrencies();
    for (const auto& button : adButtons) button.SetActive(forAds);
    // The coin button has two places, chosen by whether the advert buttons are on show with it.
    if (GameObject* coins = coinsPurchaseButton.Object())
        TransformExtensions::SetLocalPosition(coins->GetTransform(), forAds ? 4.65f : 2.85f);
    const bool unlocked = stage->IsUnlocked();
    const bool visible = IsVisible();
    Show(unlockedContainer, unlocked);
    // A locked floor always wears its cover: without it the desk and nests beneath look ready to use.
    Show(lockedContainer, !unlocked);
    // Everything below dresses the cover. The advert buttons were already set above, so they are
    // updated for an unlocked stage too.
    if (unlocked) return;

    // With index 1 and an unlock rank of 5 this reads "Stage 2: Unlock on Rank 5", or just "Stage
    // 2:" once currencies can buy it.
    Write(lockedLabel,
          "Stage " + std::to_string(stage->index + 1) + ":" +
              (forCurrencies ? std::string()
                             : " Unlock on Rank " + std::to_string(stage->BalanceParams().unlockRank)));
    // Not on offer yet: the cover says what opens it, and nothing on it can be bought.
    Show(unlockRankInfoContainer, visible && !forAds && !forCurrencies);
    // Currencies take precedence: when both ways are open this container hides, while the advert
    // buttons themselves stay active.
    Show(unlockForAdsContainer, visible && forAds && !forCurrencies);
    Show(unlockForCurrenciesContainer, visible && forCurrencies);
    // Overrides the earlier activation, which looked only at the advert check and not at
    // visibility.
    if (!visible)
        for (const auto& button : adButtons) button.SetActive(false);
    if (GameObject* coins = coinsPurchaseButton.Object()) coins->SetActive(visible && forCurrencies);
    if (TextRenderer* waiting = waitingInfo.Get()) {
        waiting->GetGameObject().SetActive(!visible);
        const Stage* previous = PreviousStage();
        // The fallback number 1 is never seen: without a previous stage the cover counts as
        // visible and this text is inactive.
        waiting->SetText("Opens after stage " +
                         std::to_string(previous != nullptr ? previous->index + 1 : 1) + ", for <sprite=0>" +
                         ToCurrencyFormat(stage->BalanceParams().coinsPrice, false));
    }
}

void StageView::RefreshCounter() {
    const Stage* stage = GetStage();
    if (stage == nullptr) return;
    // Two adverts watched out of three gives "2/3", written to each counter.
    const std::string text =
        std::to_string(stage->UnlockAdsCounter()) + "/" + std::to_string(stage->BalanceParams().adsAmount);
    for (const auto& counter : unlockCounters) Write(counter, text);
}

void StageView::OnAdWatched() {
    if (Stage* stage = GetStage()) stage->IncrementAdsCounter();
    // Redraws only the count; a write of the unlock flag redraws the cover through OnStageUnlock.
    RefreshCounter();
}

void StageView::OnLocationLoad() {
    Setup();
    Stage* stage = GetStage();
    if (stage == nullptr) return;
    RefreshUi();
    RefreshCounter();
    if (_locationModule != nullptr) {
        Dress(receptionGround, _locationModule->ReceptionGroundSprite());
        Dress(trees, _locationModule->TreesSprite());
        Dress(busStop, _locationModule->BusStopSprite());
    }
    // Price and rank texts are set at each load because the balance record belongs to the current
    // location.
    if (IPurchaseButton* coins = coinsPurchaseButton.Get())
        coins->SetPurchasePrice(stage->BalanceParams().coinsPrice);
    Write(earlyRankInfo,
          "at <color=green>rank" + std::to_string(stage->BalanceParams().adUnlockRank) + "</color>!");
}

void StageView::OnGameReady() {
    Setup();
    Stage* stage = GetStage();
    if (stage == nullptr) return;
    Write(unlockedLabel, std::to_string(stage->index + 1) + ". Stage:");
    // Callbacks and subscriptions are made once; a repeated hook would otherwise make one purchase
    // call Unlock twice.
    if (!_bound) {
        _bound = true;
        // The advert callback is not tied to Life() like the subscriptions, so it holds a handle
        // and does nothing once the view is gone.
        Handle<StageView> self(this);
        for (const auto& button : adButtons)
            if (IRewardedButton* rewarded = button.Get())
                rewarded->SetCallback(AdPlacement, [self] {
                    if (StageView* view = self.Get()) view->OnAdWatched();
                });
        if (_experienceModule != nullptr)
            _experienceModule->OnRankChange.Subscribe(Life(), [this] { RefreshUi(); });
        stage->OnStageUnlock.Subscribe(Life(), [this] { RefreshUi(); });
        if (IPurchaseButton* coins = coinsPurchaseButton.Get())
            coins->SuccessfulPurchase().Subscribe(Life(), [this] {
                if (Stage* s = GetStage()) s->Unlock();
            });
    }
    RefreshUi();
    RefreshCounter();
}

}  // namespace pv
