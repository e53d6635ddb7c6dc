#pragma once

#include <functional>
#include <vector>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "engine/Task.hpp"
#include "engine/TextRenderer.hpp"
#include "game/economy/RewardParameters.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"
#include "game/interface/windows/PrizeTileFlourish.hpp"

namespace pv {

class ActionButton;
class CurrencyModule;
class DiamondsButton;
class ExperienceModule;
class ITutorialPanel;
class RewardedButton;

// The rank-up, offered when the experience of the current location fills its rank: the coming rank,
// a coin reward, and three ways to take it (plain, three times for diamonds, three times for a video).
// Taking it pays the coins and raises the rank. It waits for a free screen and an interstitial, and
// its buttons stay deaf while it slides in. Closed without a claim (the back key), nothing is paid
// and the rank waits: the rank badge of the HUD brings the window back, and so does the next start.
class RankUpWindow : public InterfaceWindow {
public:
    static constexpr double DiamondsPrice = 5;
    static constexpr const char* RewardedPlacement = "rankUpRv";
    static constexpr const char* RateUsLine = "MVXRateUs.Popup";
    // Above the screen: where the window slides in from and out to.
    static constexpr float HiddenY = 25.0f;
    // The buttons wake this long after the slide ends (0.55 s after the window starts to open).
    static constexpr float ButtonsWakeDelay = 0.25f;

    static inline ExperienceModule* _experienceModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;
    // Null while no tutorial exists: nothing of it is then on screen.
    static inline ITutorialPanel* _tutorialModule = nullptr;
    // Remote variable "rank_up_rewards_params".
    static inline RewardParameters _rewardParams;

    // Level data.
    Handle<TextRenderer> rankNumber;
    Handle<TextRenderer> baseReward;
    Handle<TextRenderer> prizeAmount;
    Handle<DiamondsButton> diamondButton;
    Handle<RewardedButton> rewardedButton;
    Handle<ActionButton> claimBaseButton;
    Handle<GameObject> prizeTile;
    // The HUD's rank badge: a tap on it offers a rank-up left waiting.
    Handle<ActionButton> reopenButton;
    // Shown on the badge while a rank-up waits unclaimed.
    Handle<GameObject> claimReminder;

    // The reward at the current rank: the fixed reward of the first location, else a share of the
    // rank's threshold.
    double CoinsReward() const;

    // Game ready: prices, the claim event and the three claims.
    void BindEvents();
    // Location ready: a rank-up the location's experience already earned (the game closed with it
    // waiting, or it was left unclaimed) is offered again.
    void OnLocationReady();

    // Starts waiting for a free screen and returns at once; one wait at a time.
    using InterfaceWindow::Open;
    void Open(std::function<void()> onAnimationFinished = {}) override;
    void SetButtonsState(bool isEnabled);
    void ClaimReward(double multiplier);
    Sequence& ShowAnimation() override;
    Sequence& HideAnimation() override;

    // For the player's eyes (and the built-in player's).
    bool IsWaiting() const { return _waiting; }
    bool ButtonsEnabled() const { return _buttonsEnabled; }
    bool IsClaimed() const { return _isClaimed; }
    // The current location's rank is full and not yet claimed.
    bool IsRankUpDue() const;

private:
    Task WaitAndShow();
    bool IsScreenFree() const;
    void RefreshReminder();

    PrizeTileFlourish _flourish;
    bool _isClaimed = false;
    bool _waiting = false;
    bool _buttonsEnabled = false;
    bool _bound = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace pv
