/*
 * Offers coins earned offline and pays them at most once per opening. OnInit wires the buttons and
 * the bonus event, Open stores the amount that both labels show and Claim later pays, and the two
 * animations leave the motion to PrizeTileFlourish.
 */
#include "game/interface/windows/OfflineBonusWindow.hpp"

#include <utility>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Sequence.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/TweenManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/OfflineBonus.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"

namespace pv {

void OfflineBonusWindow::Initialize() { _flourish = PrizeTileFlourish(prizeTile.Get()); }

void OfflineBonusWindow::OnInit() {
    // A second call would subscribe again and handle each tap twice.
    if (_bound) return;
    _bound = true;
    if (ActionButton* close = closeButton.Get())
        _subscriptions.push_back(close->OnTapAction.Subscribe([this] { Close(); }));
    _subscriptions.push_back(Game::OfflineBonus().OnRewardAvailable.Subscribe([this] { Open(); }));
    if (RewardedButton* claim = claimButton.Get()) {
        // This callback is not held in _subscriptions, so it goes through a handle: a video may
        // end after the window is destroyed.
        Handle<OfflineBonusWindow> self(*this);
        claim->SetCallback(Placement, [self] {
            if (OfflineBonusWindow* window = self.Get()) window->Claim();
        });
    }
}

void OfflineBonusWindow::Open(std::function<void()> onAnimationFinished) {
    // Offered again while it is still on screen (the pause check and the start-up check): one window.
    if (IsOpen()) return;
    const double reward = Game::OfflineBonus().CalculateReward();
    // Written as a negated comparison so that NaN is refused too: 0.99 and NaN stop here, 1.0 goes
    // on.
    if (!(reward >= 1.0)) {
        Log::Info("[Offline Bonus Window] Nothing to offer (" + ToCurrencyFormat(reward) +
                  "); no window opens");
        return;
    }
    _rewardToClaim = reward;
    _hasClaimedReward = false;
    const std::string text = ToCurrencyFormat(_rewardToClaim);
    if (TextRenderer* label = amount.Get()) label->SetText(text);
    if (TextRenderer* label = prizeAmount.Get()) label->SetText(text);
    InterfaceWindow::Open(std::move(onAnimationFinished));
}

Sequence& OfflineBonusWindow::ShowAnimation() {
    Sequence& show = Engine::Current().Tweens().CreateSequence(Life());
    _flourish.AppendShow(show, GetGameObject(), SlideFrom);
    return show;
}

Sequence& OfflineBonusWindow::HideAnimation() {
    Sequence& hide = Engine::Current().Tweens().CreateSequence(Life());
    _flourish.AppendHide(hide, GetGameObject(), SlideTo, _hasClaimedReward);
    return hide;
}

void OfflineBonusWindow::Claim() {
    // A second advert from a double tap, or one ending after the window was left and opened no more,
    // pays nothing more: one reward per opening.
    if (_hasClaimedReward || _rewardToClaim <= 0.0) {
        Log::Warning("[Offline Bonus Window] This offer is paid already; nothing more is paid");
        return;
    }
    // Set before Close(), because HideAnimation reads it to decide whether the prize tile plays.
    _hasClaimedReward = true;
    if (_currencyModule != nullptr) _currencyModule->Coins().Add(_rewardToClaim, true);
    Close();
}

}  // namespace pv
