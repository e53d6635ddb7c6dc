/*
 * Reports the game's events and asks the publisher SDK for adverts, banners and privacy settings.
 * Game events go out as a design event, a colon-separated text that SendDesignEvent writes to the
 * log, as a named MVXAnalytics event with parameters, or as both. Rewarded videos pass through
 * ShowRewarded and ShowRewardVideo, which send an event for the click and one for a video watched
 * to its reward. The coin balance and mission number come from _currencyModule and
 * _experienceModule; while one of these is null, its value is sent as 0.
 */
#include "game/services/SDKManager.hpp"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/BrowserOpener.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/ScreenMeasures.hpp"
#include "game/sdk/MVXRewardedAds.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {

// Events count locations from 1: the saved id 0 is sent as location 1.
int SDKManager::LocationNumber() { return SaveModule::CurrentLocationId() + 1; }

void SDKManager::ShowBanners() {
    // Only tall screens have room for a banner under the play area.
    if (ScreenMeasures::IsNarrow()) MVXBanners::Show();
}

// `operation` only names the calling method in the log, while `placement` is what the SDK
// receives. The closing line means that Show has returned, not that an advert was seen.
void SDKManager::ShowInterstitial(const char* operation, const char* placement) {
    Log::Info(std::string("#### SDKManager:: ") + operation + ": location: " + placement);
    MVXInterstitials::Show(placement);
    Log::Info(std::string(LogHeader) + " " + operation + " invoked");
}

void SDKManager::ShowRankUpInter() { ShowInterstitial("ShowRankUpInter", "rankUp"); }
void SDKManager::ShowMissionRewardInter() { ShowInterstitial("ShowMissionRewardInter", "missionReward"); }
void SDKManager::ShowStagePurchaseInter() { ShowInterstitial("ShowStagePurchaseInter", "stagePurchase"); }
void SDKManager::ShowIntervalInter() { ShowInterstitial("ShowIntervalInter", "interval"); }
void SDKManager::ShowLocationPurchaseInter() { ShowInterstitial("ShowLocationPurchaseInter", "locationPurchase"); }

// Tells that there is an answer, not which one it is.
bool SDKManager::IsConsentReady() { return MVXPrivacySettings::CustomConsentGetConsent() != ConsentState::UNKNOWN; }

// Ends normally on a timeout too, so a caller that depends on the answer has to ask IsConsentReady
// afterwards. The deadline is measured in game time and therefore moves with that clock.
Task SDKManager::WaitForConsentReady(double timeoutSeconds) {
    const double deadline = Engine::Current().GetTime().GameTime() + timeoutSeconds;
    co_await WaitUntil([deadline] {
        return IsConsentReady() || Engine::Current().GetTime().GameTime() >= deadline;
    });
    if (!IsConsentReady()) Log::Info("[SDK SERVICE] Consent state timeout");
}

// "BirdPurchase:Location1:Stage2" is logged as "BirdPurchase -> Location1 -> Stage2". A colon
// inside a caller's own text shows up as one more level.
void SDKManager::SendDesignEvent(const std::string& payload) {
    std::string text = payload;
    std::string shown;
    for (char c : text) {
        if (c == ':')
            shown += " -> ";
        else
            shown += c;
    }
    Log::Info(std::string(LogHeader) + " " + shown);
}

void SDKManager::SendCustomFirebaseEvent(const std::string& name) { SendCustomFirebaseEvent(name, {}); }

void SDKManager::SendCustomFirebaseEvent(const std::string& name, const SdkParameters& parameters) {
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, name, parameters);
}

void SDKManager::PlayerInactive(int seconds) {
    SendDesignEvent("PlayerInactive:" + std::to_string(seconds));
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "playerInactive", {{"seconds", seconds}});
}

// The design event packs location, stage and bird into its path, while the named event carries
// them as separate parameters. A change to one form has to be made in the other as well. The
// location is read once so that both name the same one.
void SDKManager::BirdPurchase(int stageIndex, int birdIndex) {
    const int location = LocationNumber();
    SendDesignEvent("BirdPurchase:Location" + std::to_string(location) + ":Stage" +
                    std::to_string(stageIndex) + ":Bird" + std::to_string(birdIndex));
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "birdPurchase",
                           {{"location", location}, {"stage", stageIndex}, {"bird", birdIndex}});
}

// The keys are stageNumber and nestNumber here, but plain stage and bird in birdPurchase; they are
// part of what is sent, so renaming one changes the event.
void SDKManager::NestPurchase(int stageNumber, int nestNumber) {
    const int location = LocationNumber();
    SendDesignEvent("NestPurchase:Location" + std::to_string(location) + ":Stage" +
                    std::to_string(stageNumber) + ":Nest" + std::to_string(nestNumber));
    MVXAnalytics::LogEvent(
        MVXAnalytics::FirebaseTarget, "nestPurchase",
        {{"location", location}, {"stageNumber", stageNumber}, {"nestNumber", nestNumber}});
}

// Only the named event carries the location; the design event has the stage alone.
void SDKManager::StageUnlocked(int number) {
    SendDesignEvent("StageUnlocked:Stage" + std::to_string(number));
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "stageUnlocked",
                           {{"location", LocationNumber()}, {"stage", number}});
}

// The index goes out as given, without the 1 that LocationNumber adds, so the caller decides where
// counting starts.
void SDKManager::LocationPurchase(int index) {
    SendDesignEvent("LocationPurchase:" + std::to_string(index));
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "locationPurchase", {{"index", index}});
}

// This and the three upgrade methods below send a design event only, with no named event beside
// it.
void SDKManager::NestUpgrade(int stageNumber, int level) {
    SendDesignEvent("NestUpgrade:Location" + std::to_string(LocationNumber()) + ":Stage" +
                    std::to_string(stageNumber) + ":Level" + std::to_string(level));
}

void SDKManager::ReceptionUpgrade(int stageNumber, int level) {
    SendDesignEvent("ReceptionUpgrade:Location" + std::to_string(LocationNumber()) + ":Stage" +
                    std::to_string(stageNumber) + ":Level" + std::to_string(level));
}

void SDKManager::FlyingSchoolUpgrade(int level) {
    SendDesignEvent("FlyingSchoolUpgrade:Location" + std::to_string(LocationNumber()) + ":Level" +
                    std::to_string(level));
}

void SDKManager::ManagerUpgrade(const std::string& manger, int level) {
    SendDesignEvent("ManagerUpgrade:Location" + std::to_string(LocationNumber()) + ":" + manger + ":Level" +
                    std::to_string(level));
}

// Both events are called after the booster manager, not after this method, so look for
// "boosterManagerActivate" in the data.
void SDKManager::BoosterActivate(const std::string& placement) {
    const int location = LocationNumber();
    SendDesignEvent("BoosterManagerActivate:Location" + std::to_string(location) + ":" + placement);
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "boosterManagerActivate",
                           {{"location", location}, {"placement", placement}});
}

void SDKManager::AirshipCaught() {
    SendDesignEvent("AirshipCaught");
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "airshipCaught", {});
}

void SDKManager::GlobalBoosterActivate() {
    SendDesignEvent("GlobalBoosterActivate");
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "globalBoosterActivate", {});
}

void SDKManager::GameMissionStarted(const std::string& type) {
    SendDesignEvent("GameMissionStarted:" + type);
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "gameMissionStarted", {{"type", type}});
}

void SDKManager::GameMissionCompleted(const std::string& type) {
    SendDesignEvent("GameMissionCompleted:" + type);
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "gameMissionCompleted", {{"type", type}});
}

// Both events carry the cleaned name: "tap-egg_2" is sent as "TapEgg2". Since the cleaning drops
// colons, a step cannot add a level to the design event.
void SDKManager::TutorialStepComplete(const std::string& step) {
    const std::string name = ToPascalCase(step);
    SendDesignEvent("Tutorial:" + name);
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "tutorialStep", {{"step", name}});
}

void SDKManager::TutorialComplete() {
    SendDesignEvent("Tutorial:Complete");
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "tutorialComplete", {});
}

// Everything that is not a letter or digit separates words and is dropped. Letters after the first
// of a word are lowered, so "open map" gives "OpenMap" but "openMap" gives "Openmap". Text with no
// letter or digit gives an empty string.
std::string SDKManager::ToPascalCase(const std::string& text) {
    std::string out;
    bool wordStart = true;
    for (char raw : text) {
        // The cctype functions need a value in the range of unsigned char; passing a negative char
        // is undefined behaviour.
        const unsigned char c = static_cast<unsigned char>(raw);
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        out += static_cast<char>(wordStart ? std::toupper(c) : std::tolower(c));
        wordStart = false;
    }
    return out;
}

bool SDKManager::ShouldShowPrivacySettings() {
    const ConsentState consent = MVXPrivacySettings::CustomConsentGetConsent();
    Log::Info(std::string("MV_DEBUG::ShouldShowPrivacySettings -> consent = ") + ConsentStateName(consent));
    return consent == ConsentState::NPA || consent == ConsentState::PA;
}

void SDKManager::OnPrivacySettingsButtonClick() {
    MVXPrivacySettings::ShowPrivacySettings([] { Log::Info("MV_DEBUG:: ShowPrivacySettings -> action onComplete "); });
}

void SDKManager::OpenBrowser(const std::string& url) { BrowserOpener::Current().Open(url); }

// Sends the named event only. The design event "LocRankUp" comes from RankUp, so a rank-up needs
// both calls to appear in both forms.
void SDKManager::LocationRankUp(int rank) {
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "locRankUp",
                           {{"location", LocationNumber()}, {"rank", rank}});
}

// Reaching a rank completes the one before it: RankUp(3) completes rank 2 first and then reports
// level 3. The start of the next mission is not sent from here; that takes a call to
// RankUpStarted.
void SDKManager::RankUp(int rank) {
    SendDesignEvent("LocRankUp:Location" + std::to_string(LocationNumber()) + ":" + std::to_string(rank));
    RankUpComplete(rank - 1);
    MVXGameProgression::FirebaseEvents::LevelUp(rank, {});
    Log::Info(std::string(LogHeader) + " RankUp -> " + std::to_string(rank));
}

void SDKManager::RankUpComplete(int rank) {
    // The first rank completes nothing.
    if (rank <= 0) return;
    // The event carries the coin balance but no rank, which goes to the log alone.
    MVXGameProgression::FirebaseEvents::MissionComplete({{"CoinBalance", CoinBalance()}});
    Log::Info(std::string(LogHeader) + " RankUpComplete -> " + std::to_string(rank));
}

void SDKManager::RankUpStarted(int rank) {
    MVXGameProgression::FirebaseEvents::MissionStarted(rank, {{"CoinBalance", CoinBalance()}});
    Log::Info(std::string(LogHeader) + " RankUpStarted -> " + std::to_string(rank));
}

double SDKManager::CoinBalance() {
    if (_currencyModule == nullptr) {
        Log::Error("[SDK SERVICE] No currency module; CoinBalance is sent as 0");
        return 0;
    }
    return RoundToTenths(_currencyModule->CoinBalance());
}

double SDKManager::RoundToTenths(double value) {
    // Scaled, then rounded half to even (the default rounding mode); values too large to have a
    // tenths digit are already whole.
    const double scaled = value * 10;
    // Testing the scaled value also catches a finite one that overflows when multiplied by 10. It
    // comes back unchanged, as do NaN and infinity.
    if (!std::isfinite(scaled) || std::fabs(value) >= 4503599627370496.0) return value;
    return std::nearbyint(scaled) / 10;
}

namespace {

int LastMissionID() {
    return SDKManager::_experienceModule != nullptr ? SDKManager::_experienceModule->LastMissionID() : 0;
}

// The impression and the click carry the same three parameters.
void ReadinessEvent(const char* name, const std::string& location) {
    MVXAnalytics::LogEvent(
        MVXAnalytics::FirebaseTarget, name,
        {{"location", location}, {"adReady", MVXRewardedAds::IsReady() ? 1 : 0}, {"lastMissionID", LastMissionID()}});
}

}  // namespace

void SDKManager::ShowRewardVideo(const std::string& context, std::function<void()> onDone) {
    Log::Info("#### SDKManager:: ShowRewardVideo: location: " + context);
    // Sent before the readiness check, so a click with no video to show is counted too, with
    // adReady 0.
    RvClickedEvent(context);
    // Without a video `onDone` is not called, and the caller gets no other sign of it.
    if (!MVXRewardedAds::IsReady()) return;
    // The callback may run after this method has returned, so it holds its own copy of the context
    // and takes over `onDone`.
    MVXRewardedAds::Show(context, [context, onDone = std::move(onDone)](bool success) {
        Log::Info("#### SDKManager:: ShowRewardVideo:  location: " + context + " success: " +
                  (success ? "True" : "False"));
        if (!success) return;
        // Sent before `onDone`, so the event carries the mission number from before the reward
        // takes effect.
        RvWatchedEvent(context);
        if (onDone) onDone();
    });
}

// The closing line is logged as soon as ShowRewardVideo returns, even when no video was ready; the
// outcome is in the "success" line of the callback.
void SDKManager::ShowRewarded(const char* placement, const char* logName, std::function<void()> onSuccess) {
    ShowRewardVideo(placement, std::move(onSuccess));
    Log::Info(std::string(LogHeader) + " " + logName + " invoked");
}

void SDKManager::ShowGlobalBoosterRewarded(std::function<void()> onSuccess) {
    // The placement serves as the SDK's placement and as the location in the clicked and watched
    // events, so changing it changes both.
    ShowRewarded("globalBooster", "ShowGlobalBoosterRewarded", std::move(onSuccess));
}
void SDKManager::ShowChooseBirdRewarded(std::function<void()> onSuccess) {
    ShowRewarded("chooseBird", "ShowChooseBirdRewarded", std::move(onSuccess));
}
void SDKManager::ShowRankUpRewarded(std::function<void()> onSuccess) {
    // Differs from "rankUp", the placement of the rank-up interstitial, which keeps the two
    // adverts apart.
    ShowRewarded("rankUpRv", "ShowRankUpRewarded", std::move(onSuccess));
}
void SDKManager::ShowStageCounterRewarded(std::function<void()> onSuccess) {
    ShowRewarded("stageCounter", "StageCounter", std::move(onSuccess));
}
void SDKManager::ShowAirshipRewarded(std::function<void()> onSuccess) {
    ShowRewarded("airship", "ShowAirshipRewarded", std::move(onSuccess));
}
void SDKManager::ShowOfflineBonusRewarded(std::function<void()> onSuccess) {
    ShowRewarded("offlineBonus", "ShowOfflineBonusRewarded", std::move(onSuccess));
}

// ShowRewardVideo does not send this one; it has to come from the place that puts the offer on
// screen.
void SDKManager::RvImpressionEvent(const std::string& location) { ReadinessEvent("rvImpression", location); }

void SDKManager::RvClickedEvent(const std::string& location) { ReadinessEvent("rvClicked", location); }

// Has no adReady, unlike the other two events: it is sent only after a video has played and earned
// its reward.
void SDKManager::RvWatchedEvent(const std::string& location) {
    MVXAnalytics::LogEvent(MVXAnalytics::FirebaseTarget, "rvWatched",
                           {{"location", location}, {"lastMissionID", LastMissionID()}});
}

}  // namespace pv
