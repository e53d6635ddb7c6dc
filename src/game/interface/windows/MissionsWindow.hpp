#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/Subscription.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"

namespace pv {

class ActionButton;
class CurrencyModule;
class ExperienceModule;
class HorizontalProgressBar;
class IMissions;
class SpriteRenderer;
class TextRenderer;

// The missions window, opened from its button on the HUD: the current mission, its progress, and
// the one thing to do now (start it, or claim its reward once it is done). A claim pays at once and
// then plays the chest: the window shrinks away, the chest opens, the prize tile shows the coins,
// and the window comes back with the next mission. A badge on the open button says a reward waits.
class MissionsWindow : public InterfaceWindow {
public:
    static constexpr const char* OpenCrate = "OpenCrate";
    static constexpr const char* ChestCue = "chest";
    static constexpr const char* CoinsCue = "coinsReward";
    // From the claim tap to the end of the chest, when the reward's interstitial is asked for.
    static constexpr float ClaimSeconds = 4.45f;

    static inline IMissions* _missionsModule = nullptr;
    static inline ExperienceModule* _experienceModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;
    // Remote variable "missions_reward_percentage": the reward as a share of the rank's threshold.
    static inline float _missionsRewardPercentage = 0.0f;

    // Level data.
    Handle<ActionButton> startButton;
    Handle<ActionButton> claimButton;
    Handle<ActionButton> closeButton;
    Handle<ActionButton> openButton;
    Handle<TextRenderer> description;
    Handle<TextRenderer> progress;
    Handle<TextRenderer> prizeAmount;
    Handle<HorizontalProgressBar> progressBar;
    std::map<bool, std::string> rewardBarSprites;   // by "the mission is completed"
    std::map<bool, std::string> backgroundSprites;  // by "the mission runs and is not completed"
    Handle<SpriteRenderer> rewardBar;
    Handle<SpriteRenderer> backgroundRenderer;
    Handle<GameObject> treasureChest;
    Handle<GameObject> reminderIcon;
    Handle<GameObject> allCompletedInfo;
    Handle<GameObject> prizeTile;

    // Hook: the buttons, the missions' state change, and every second from now on the badge (and the
    // window while it is in front).
    void OnGameReady();
    void RefreshReminderIcon();
    using InterfaceWindow::Open;
    void Open(std::function<void()> onAnimationFinished = {}) override;
    // During the chest the window stays: it closes once the chest is done.
    void Close(std::function<void()> onAnimationFinished = {}) override;
    void RefreshState();
    // The claim button: nothing unless the window is in front and still, and the started mission is
    // completed; a second tap before the chest is done pays nothing.
    void ClaimReward();

    // The coins a claim pays now.
    static double RewardAmount();
    bool IsClaiming() const { return _claim.IsActive(); }

private:
    void PlayClaim();

    bool _bound = false;
    bool _closeAfterClaim = false;
    SequenceHandle _claim;
    Subscription _start;
    Subscription _claimTap;
    Subscription _close;
    Subscription _open;
    Subscription _state;
};

}  // namespace pv
