#include "game/interface/windows/RankUpWindow.hpp"

#include <string>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Sequence.hpp"
#include "engine/TaskAwaiters.hpp"
#include "engine/TaskRunner.hpp"
#include "engine/TweenManager.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/DiamondsButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/windows/ITutorialPanel.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/sdk/MVXRateUs.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {

double RankUpWindow::CoinsReward() const {
    if (_experienceModule == nullptr) return 0;
    const int rank = _experienceModule->Rank();
    const std::vector<double>& fixed = _rewardParams.explicitRewards;
    if (static_cast<int>(fixed.size()) >= rank && SaveModule::CurrentLocationId() == 0)
        return fixed[static_cast<std::size_t>(rank - 1)];
    return _experienceModule->CurrentRankThreshold() * static_cast<double>(_rewardParams.rewardsPercentage);
}

bool RankUpWindow::IsRankUpDue() const {
    const ExperienceModule* ranks = _experienceModule;
    return ranks != nullptr && !ranks->IsMaxRank() && ranks->Experience() >= ranks->CurrentRankThreshold();
}

void RankUpWindow::BindEvents() {
    if (_bound) return;
    _bound = true;
    _flourish = PrizeTileFlourish(prizeTile.Get());
    if (GameObject* tile = prizeTile.Get()) tile->GetTransform().SetLocalScale(Vector2(0.0f, 0.0f));
    Handle<RankUpWindow> self(*this);
    if (DiamondsButton* diamonds = diamondButton.Get()) {
        diamonds->SetPurchasePrice(DiamondsPrice);
        _subscriptions.push_back(diamonds->OnSuccessfulPurchase.Subscribe([this] { ClaimReward(3); }));
        // Too few diamonds: the button shakes and the window stays.
        _subscriptions.push_back(
            diamonds->OnFailedPurchase.Subscribe([diamonds] { diamonds->InsufficientFundsAnimation(); }));
    }
    if (RewardedButton* advert = rewardedButton.Get())
        advert->SetCallback(RewardedPlacement, [self] {
            if (RankUpWindow* window = self.Get()) window->ClaimReward(3);
        });
    if (ActionButton* claim = claimBaseButton.Get())
        _subscriptions.push_back(claim->OnTapAction.Subscribe([this] { ClaimReward(1); }));
    if (ActionButton* badge = reopenButton.Get())
        _subscriptions.push_back(badge->OnTapAction.Subscribe([this] {
            if (IsRankUpDue()) Open();
        }));
    if (_experienceModule != nullptr) {
        _subscriptions.push_back(_experienceModule->OnRankWaitingForClaim.Subscribe([this] { Open(); }));
        _subscriptions.push_back(
            _experienceModule->OnExperienceChange.Subscribe([this] { RefreshReminder(); }));
        _subscriptions.push_back(_experienceModule->OnRankChange.Subscribe([this] { RefreshReminder(); }));
    }
    OnVisibilityChange.Subscribe(Life(), [this](bool) { RefreshReminder(); });
    SetButtonsState(false);
    RefreshReminder();
    // The first location was ready before the claims were wired.
    if (_experienceModule != nullptr && _experienceModule->IsWaitingForClaim()) Open();
}

void RankUpWindow::OnLocationReady() {
    if (_experienceModule == nullptr) return;
    _experienceModule->RefreshWaitingForClaim();
    RefreshReminder();
    if (_bound && _experienceModule->IsWaitingForClaim()) Open();
}

void RankUpWindow::Open(std::function<void()> onAnimationFinished) {
    // One wait at a time, and none while the window is up: the claim event comes once per crossing,
    // but the badge and a new location may ask again.
    if (_waiting || IsOpen()) return;
    (void)onAnimationFinished;
    _waiting = true;
    Engine::Current().Tasks().Start(WaitAndShow(), Life());
}

bool RankUpWindow::IsScreenFree() const {
    if (_interfaceModule != nullptr && _interfaceModule->IsAnyScreenOpened()) return false;
    return _tutorialModule == nullptr || !_tutorialModule->IsDescriptionShown();
}

Task RankUpWindow::WaitAndShow() {
    _isClaimed = false;
    // A window opened in the same frame as the claim event goes first.
    co_await NextFrame();
    co_await WaitUntil([this] { return IsScreenFree(); });
    _waiting = false;
    RefreshReminder();
    // Claimed or gone meanwhile (another location loaded, a restart already paid it): nothing to offer.
    if (!IsRankUpDue()) co_return;
    SDKManager::ShowRankUpInter();
    InterfaceWindow::Open();
    if (_experienceModule != nullptr) view::Write(rankNumber, std::to_string(_experienceModule->Rank() + 1));
    view::Write(baseReward, "+" + ToCurrencyFormat(CoinsReward()));
}

void RankUpWindow::SetButtonsState(bool isEnabled) {
    _buttonsEnabled = isEnabled;
    if (RewardedButton* advert = rewardedButton.Get()) advert->SetCanTap(isEnabled);
    if (ActionButton* claim = claimBaseButton.Get()) claim->SetIsDisabled(!isEnabled);
    // The diamonds too: a tap while the window slides in must not spend them.
    if (DiamondsButton* diamonds = diamondButton.Get()) diamonds->SetIsDisabled(!isEnabled);
}

void RankUpWindow::ClaimReward(double multiplier) {
    // Once per opening: a second tap in the same frame, or a video that ends after the window went,
    // pays nothing.
    if (_isClaimed || !IsVisible()) return;
    if (!IsRankUpDue()) {
        Log::Warning("[Rank Up] The rank-up was claimed already; the window closes without paying");
        _isClaimed = false;
        Close();
        return;
    }
    _isClaimed = true;
    SetButtonsState(false);
    const double amount = CoinsReward() * multiplier;
    if (_currencyModule != nullptr) _currencyModule->Coins().Add(amount, true);
    view::Write(prizeAmount, ToCurrencyFormat(amount));
    if (_experienceModule != nullptr) _experienceModule->RankUp();
    // The coins and the new rank reach the disk together, so a kill now cannot pay them twice.
    SaveModule::SyncMemoryFile();
    Close();
}

Sequence& RankUpWindow::ShowAnimation() {
    SetButtonsState(false);
    Sequence& show = Engine::Current().Tweens().CreateSequence(Life());
    _flourish.AppendShow(show, GetGameObject(), HiddenY);
    Handle<RankUpWindow> self(*this);
    show.AppendInterval(ButtonsWakeDelay).AppendCallback([self] {
        if (RankUpWindow* window = self.Get(); window != nullptr && window->IsVisible())
            window->SetButtonsState(true);
    });
    return show;
}

Sequence& RankUpWindow::HideAnimation() {
    SetButtonsState(false);
    Sequence& hide = Engine::Current().Tweens().CreateSequence(Life());
    const bool claimed = _isClaimed;
    _flourish.AppendHide(hide, GetGameObject(), HiddenY, claimed);
    if (claimed && _experienceModule != nullptr) {
        const int rank = _experienceModule->Rank();
        if (rank == 3 || rank == 6 || rank == 9)
            hide.AppendCallback([] {
                Log::Info(RateUsLine);
                MVXRateUs::Popup();
            });
    }
    return hide;
}

void RankUpWindow::RefreshReminder() {
    view::Show(claimReminder, IsRankUpDue() && !IsVisible() && !_waiting);
}

}  // namespace pv
