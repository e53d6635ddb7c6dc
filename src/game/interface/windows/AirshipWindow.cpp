/*
 * Runs one airship prize from opening to payment. Initialize wires the egg, the video button and
 * the exit; Open then resets what the last catch left and writes the prize. Cracking the egg leads
 * to ShowReward, the crack's finish brings up the claim container, and the video's success reaches
 * ClaimReward, which pays and closes. _hasClaimedReward ties these together: it blocks a second
 * payment and is passed to the hiding animation.
 */
#include "game/interface/windows/AirshipWindow.hpp"

#include <string>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Sequence.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/Transform.hpp"
#include "engine/TweenManager.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/windows/Egg.hpp"

namespace pv {
namespace {

void SetShown(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// Ranks count from 1. With three fixed rewards, rank 2 takes fixed[1], while rank 4 gets its
// threshold times the share. Without an experience module the prize is 0.
double AirshipWindow::CoinsReward() const {
    if (_experienceModule == nullptr) return 0.0;
    const int rank = _experienceModule->Rank();
    const std::vector<double>& fixed = _rewardParams.explicitRewards;
    if (static_cast<int>(fixed.size()) < rank)
        return _experienceModule->CurrentRankThreshold() *
               static_cast<double>(_rewardParams.rewardsPercentage);
    return fixed[static_cast<std::size_t>(rank - 1)];
}

void AirshipWindow::Initialize() {
    _subscriptions.clear();
    _flourish = PrizeTileFlourish(prizeTile.Get());
    if (Egg* shell = egg.Get()) {
        shell->Setup();
        _subscriptions.push_back(shell->OnCrackFinish.Subscribe([this] { SetClaimContainer(true); }));
        _subscriptions.push_back(shell->OnCrack.Subscribe([this] { ShowReward(); }));
    }
    if (RewardedButton* claim = claimButton.Get()) {
        // The video may end after the window is destroyed; the handle then comes back empty and
        // nothing is called.
        Handle<AirshipWindow> self(*this);
        claim->SetCallback(Placement, [self] {
            if (AirshipWindow* window = self.Get()) window->ClaimReward();
        });
    }
    if (ActionButton* exit = exitButton.Get())
        _subscriptions.push_back(exit->OnTapAction.Subscribe([this] { Close(); }));
}

void AirshipWindow::Open(std::function<void()> onAnimationFinished) {
    // Opening again while open would clear the paid flag below and let one catch pay twice.
    if (IsOpen()) return;
    _hasClaimedReward = false;
    if (Egg* shell = egg.Get()) shell->ResetCrack();
    SetClaimContainer(false);
    SetShown(mysteryBar, true);
    // A growth still running from the last opening would scale the card up again after it is set
    // to 0 here.
    _cardGrow.Kill();
    if (GameObject* card = rewardCard.Get()) card->GetTransform().SetLocalScale(Vector2(0.0f, 0.0f));
    const double reward = CoinsReward();
    if (TextRenderer* text = coinsAmount.Get()) text->SetText("<sprite=0>" + ToCurrencyFormat(reward));
    if (TextRenderer* text = prizeAmount.Get()) text->SetText(ToCurrencyFormat(reward));
    InterfaceWindow::Open(std::move(onAnimationFinished));
}

Sequence& AirshipWindow::ShowAnimation() {
    Sequence& show = Engine::Current().Tweens().CreateSequence(Life());
    _flourish.AppendShow(show, GetGameObject(), SlideFrom);
    return show;
}

// The paid flag goes into the animation, so ClaimReward has to set it before it closes the window.
Sequence& AirshipWindow::HideAnimation() {
    Sequence& hide = Engine::Current().Tweens().CreateSequence(Life());
    _flourish.AppendHide(hide, GetGameObject(), SlideTo, _hasClaimedReward);
    return hide;
}

void AirshipWindow::SetClaimContainer(bool isVisible) {
    SetShown(claimContainer, isVisible);
    SetShown(eggContainer, !isVisible);
}

// The card grows from the 0 that Open gave it. The handle is kept so that the next Open can stop
// the growth.
void AirshipWindow::ShowReward() {
    SetShown(mysteryBar, false);
    GameObject* card = rewardCard.Get();
    if (card == nullptr) return;
    Sequence& grow = Engine::Current().Tweens().CreateSequence(Life());
    grow.Append(ScaleTo(*card, 1.0f, RewardCardSeconds));
    _cardGrow = grow;
}

void AirshipWindow::ClaimReward() {
    // A second tap in the same frame plays a second advert; its end pays nothing more. An advert that
    // ends while another window has come in front still pays: the player watched it.
    if (_hasClaimedReward) {
        Log::Warning("[Airship Window] The prize of this catch is paid already; nothing more is paid");
        return;
    }
    _hasClaimedReward = true;
    // Worked out afresh, so a rank gained since Open changes the payment; the tile's text is
    // rewritten to show the amount paid.
    const double reward = CoinsReward();
    if (TextRenderer* text = prizeAmount.Get()) text->SetText(ToCurrencyFormat(reward));
    if (_currencyModule != nullptr) _currencyModule->Coins().Add(reward, true);
    Close();
}

}  // namespace pv
