#include "game/services/SDKManager.hpp"

#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {

int SDKManager::LocationNumber() { return SaveModule::CurrentLocationId() + 1; }

void SDKManager::ShowBanners() {
    // Only tall screens have room for a banner under the play area.
    const auto& screen = Engine::Current().GetScreen();
    if (screen.height > 0 && static_cast<double>(screen.width) / screen.height <= 0.52) MVXBanners::Show();
}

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

bool SDKManager::IsConsentReady() { return MVXPrivacySettings::CustomConsentGetConsent() != ConsentState::UNKNOWN; }

Task SDKManager::WaitForConsentReady(double timeoutSeconds) {
    const double deadline = Engine::Current().GetTime().GameTime() + timeoutSeconds;
    co_await WaitUntil([deadline] {
        return IsConsentReady() || Engine::Current().GetTime().GameTime() >= deadline;
    });
    if (!IsConsentReady()) Log::Info("[SDK SERVICE] Consent state timeout");
}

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

}  // namespace pv
