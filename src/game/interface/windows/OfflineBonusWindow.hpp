#pragma once

#include <functional>
#include <vector>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"
#include "game/interface/windows/PrizeTileFlourish.hpp"

namespace pv {

class ActionButton;
class CurrencyModule;
class RewardedButton;
class TextRenderer;

// What the school earned while the player was away, offered whenever the offline bonus reports it and
// paid for a rewarded video. The amount is fixed when the window opens; closing without the video
// pays nothing (the next return offers what has grown since the next leaving).
class OfflineBonusWindow : public InterfaceWindow {
public:
    static constexpr const char* Placement = "offlineBonus";
    static constexpr float SlideFrom = 35.0f;
    static constexpr float SlideTo = -35.0f;

    static inline CurrencyModule* _currencyModule = nullptr;

    // Level data.
    Handle<RewardedButton> claimButton;
    Handle<TextRenderer> amount;
    Handle<TextRenderer> prizeAmount;
    Handle<ActionButton> closeButton;
    Handle<GameObject> prizeTile;

    // Hook: once the balance is in, the buttons are bound and every offer of the bonus opens the window.
    void OnInit();

    void Initialize() override;
    using InterfaceWindow::Open;
    // Opens with the current location's offline reward as it stands now; an amount below one coin
    // opens nothing.
    void Open(std::function<void()> onAnimationFinished = {}) override;
    Sequence& ShowAnimation() override;
    Sequence& HideAnimation() override;
    // The advert's success: the amount paid, once per opening, then the window closes.
    void Claim();

    double RewardToClaim() const { return _rewardToClaim; }
    bool HasClaimedReward() const { return _hasClaimedReward; }

private:
    PrizeTileFlourish _flourish;
    double _rewardToClaim = 0;
    bool _hasClaimedReward = false;
    bool _bound = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace pv
