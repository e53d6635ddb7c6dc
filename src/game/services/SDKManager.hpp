#pragma once

#include <functional>
#include <string>

#include "engine/Task.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/services/ICoinBalance.hpp"
#include "game/services/IMissionProgress.hpp"

namespace pv {

// The one facade through which the game reaches the publisher SDK: ad placements and game events.
class SDKManager {
public:
    static constexpr const char* LogHeader = "<color=green>[EVENT]</color>";

    // Read for the coin balance sent with the progression events.
    static inline ICoinBalance* _currencyModule = nullptr;

    static int LocationNumber();

    static void ShowBanners();

    static void ShowRankUpInter();
    static void ShowMissionRewardInter();
    static void ShowStagePurchaseInter();
    static void ShowIntervalInter();
    static void ShowLocationPurchaseInter();

    static bool IsConsentReady();
    // Completes when the consent state is known or after the timeout (game seconds); never fails.
    static Task WaitForConsentReady(double timeoutSeconds);

    static void SendDesignEvent(const std::string& payload);
    static void SendCustomFirebaseEvent(const std::string& name);
    static void SendCustomFirebaseEvent(const std::string& name, const SdkParameters& parameters);

    static void PlayerInactive(int seconds);

    // World events: stage, nest, bird, level and booster numbers as the player sees them (from 1).
    static void BirdPurchase(int stageIndex, int birdIndex);
    static void NestPurchase(int stageNumber, int nestNumber);
    static void StageUnlocked(int number);
    // `index` is the location's number as the player sees it (from 1).
    static void LocationPurchase(int index);
    static void NestUpgrade(int stageNumber, int level);
    static void ReceptionUpgrade(int stageNumber, int level);
    static void FlyingSchoolUpgrade(int level);
    // `manger` is "Stage{n}" or "FlyingSchool".
    static void ManagerUpgrade(const std::string& manger, int level);
    // `placement` is "Stage" or "FlyingSchool".
    static void BoosterActivate(const std::string& placement);
    // The airship was tapped in flight.
    static void AirshipCaught();

    // Booster time was added.
    static void GlobalBoosterActivate();
    // `type` is the mission's configured type ("rank_up").
    static void GameMissionStarted(const std::string& type);
    static void GameMissionCompleted(const std::string& type);
    // `step` is the step's save key ("stage_purchase"), reported as "StagePurchase".
    static void TutorialStepComplete(const std::string& step);
    static void TutorialComplete();
    // Letters and digits kept, everything else splits words; each word capitalised and joined.
    static std::string ToPascalCase(const std::string& text);

    // The settings window offers the privacy button only where the player chose a consent.
    static bool ShouldShowPrivacySettings();
    static void OnPrivacySettingsButtonClick();
    // The publisher's pages, opened from the settings window.
    static constexpr const char* TermsOfUseURL = "https://plumvane.example/terms";
    static constexpr const char* PrivacyPolicyURL = "https://plumvane.example/privacy";
    // Hands the address to the device's browser; headless runs only log it.
    static void OpenBrowser(const std::string& url);

    // Rank-up reports: LocationRankUp takes the location's new rank, the other three a mission number.
    static void LocationRankUp(int rank);
    static void RankUp(int rank);
    static void RankUpComplete(int rank);
    static void RankUpStarted(int rank);

    // The coin balance to one decimal, ties to the even digit; 0 (after an error line) with no wallet.
    static double CoinBalance();
    static double RoundToTenths(double value);

    // Rewarded videos. Read for the mission number the advert events carry.
    static inline IMissionProgress* _experienceModule = nullptr;
    // Reports the click, then plays the video of `context` when one is ready; `onDone` runs only when
    // the reward was earned. Not ready: nothing else happens.
    static void ShowRewardVideo(const std::string& context, std::function<void()> onDone);
    // The six rewarded placements; each takes the reward to grant on success.
    static void ShowGlobalBoosterRewarded(std::function<void()> onSuccess);
    static void ShowChooseBirdRewarded(std::function<void()> onSuccess);
    static void ShowRankUpRewarded(std::function<void()> onSuccess);
    static void ShowStageCounterRewarded(std::function<void()> onSuccess);
    static void ShowAirshipRewarded(std::function<void()> onSuccess);
    static void ShowOfflineBonusRewarded(std::function<void()> onSuccess);
    // `location` is the placement.
    static void RvImpressionEvent(const std::string& location);
    static void RvClickedEvent(const std::string& location);
    static void RvWatchedEvent(const std::string& location);

private:
    static void ShowRewarded(const char* placement, const char* logName, std::function<void()> onSuccess);
    static void ShowInterstitial(const char* operation, const char* placement);
};

}  // namespace pv
