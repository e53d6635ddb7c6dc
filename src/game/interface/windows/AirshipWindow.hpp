#pragma once

#include <functional>
#include <vector>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/Subscription.hpp"
#include "game/economy/RewardParameters.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"
#include "game/interface/windows/PrizeTileFlourish.hpp"

namespace pv {

class ActionButton;
class CurrencyModule;
class Egg;
class ExperienceModule;
class RewardedButton;
class TextRenderer;

// The prize for catching the airship: the player taps the egg open, the coin prize shows on its card,
// and it is theirs for watching a rewarded video. Leaving without the video pays nothing. The coins
// are added the moment the video ends; the window then slides away while the prize tile pops up.
class AirshipWindow : public InterfaceWindow {
public:
    static constexpr const char* Placement = "airship";
    static constexpr float SlideFrom = 35.0f;
    static constexpr float SlideTo = -35.0f;
    static constexpr float RewardCardSeconds = 0.5f;

    // Remote variable "airship_rewards_params".
    static inline RewardParameters _rewardParams;
    static inline ExperienceModule* _experienceModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;

    // Level data.
    Handle<Egg> egg;
    Handle<GameObject> eggContainer;
    Handle<GameObject> claimContainer;
    Handle<GameObject> rewardCard;
    Handle<GameObject> mysteryBar;
    Handle<GameObject> prizeTile;
    Handle<TextRenderer> coinsAmount;
    Handle<TextRenderer> prizeAmount;
    Handle<RewardedButton> claimButton;
    Handle<ActionButton> exitButton;

    // The prize at the current rank: the rank's fixed reward where the list has one, else the rank's
    // threshold times the share.
    double CoinsReward() const;

    void Initialize() override;
    using InterfaceWindow::Open;
    void Open(std::function<void()> onAnimationFinished = {}) override;
    Sequence& ShowAnimation() override;
    Sequence& HideAnimation() override;

    void SetClaimContainer(bool isVisible);
    void ShowReward();
    // The advert's success: the prize paid, once per opening, then the window closes.
    void ClaimReward();

    bool HasClaimedReward() const { return _hasClaimedReward; }

private:
    PrizeTileFlourish _flourish;
    SequenceHandle _cardGrow;
    bool _hasClaimedReward = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace pv
