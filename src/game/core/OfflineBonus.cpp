/*
 * Works out what a location earned while the player was away and announces it when it can be
 * claimed. SaveLocationDate stamps the leaving time into the save; CheckReward later reads that
 * stamp through CanClaim and CalculateReward and raises OnRewardAvailable. The balance values are
 * statics shared by all instances and are read through Checked. Until they are filled they are 0,
 * and so is the computed reward.
 */
#include "game/core/OfflineBonus.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/core/IRankThresholds.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {
namespace {

constexpr const char* kTag = "[Offline Bonus]";

// Keys whose problem is already logged. The getters run on each calculation, so without this set
// one bad value would fill the log.
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}

float Checked(float value, const char* key) {
    if (std::isfinite(value) && value >= 0.0f) return value;
    if (Reported().insert(key).second)
        Log::Error(std::string(kTag) + " " + key + " is " + std::to_string(value) +
                   ", which cannot be; 0 is used, so no offline reward is paid beyond what it allows");
    return 0.0f;
}

// The shortest text that reads back as the same double, in positional notation unless the number is
// very large or very small, as a plain number is written in the log ("630", "13.133749756962061").
std::string Plain(double value) {
    char text[64];
    int precision = 1;
    // When no shorter text reads back equal, the loop ends with precision at 17, which is enough
    // digits for any finite double.
    for (; precision < 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    const int exponent =
        value == 0 || !std::isfinite(value) ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Turns significant digits into decimals. 630 needs precision 2 and has exponent 2, so max(0,
    // 2 - 1 - 2) gives 0 decimals and "630"; 0.25 has precision 2 and exponent -1, which gives 2
    // decimals and "0.25".
    if (exponent >= -5 && exponent < 15)
        std::snprintf(text, sizeof text, "%.*f", std::max(0, precision - 1 - exponent), value);
    else
        std::snprintf(text, sizeof text, "%.*g", precision, value);
    return text;
}

DateTime Now() { return Engine::Current().Clock().Now(); }

}  // namespace

float OfflineBonus::MaxRewardPercentage() {
    return Checked(_maxRewardPercentage, "offline_bonus_max_reward_percentage");
}
float OfflineBonus::MaxHours() { return Checked(_maxHours, "offline_bonus_max_hours"); }
float OfflineBonus::MinSeconds() { return Checked(_minSeconds, "offline_bonus_min_seconds"); }

std::string OfflineBonus::Format(double amount) {
    return _formatAmount != nullptr ? _formatAmount(amount) : Plain(amount);
}

DateTime OfflineBonus::LastVisited() const {
    return SaveModule::LoadValue<DateTime>(LastVisitedKey, DateTime::MaxValue(), false);
}

void OfflineBonus::SetLastVisited(DateTime when) {
    SaveModule::SaveValue<DateTime>(LastVisitedKey, when, false);
}

void OfflineBonus::SaveLocationDate() { SetLastVisited(Now()); }

bool OfflineBonus::CanClaim() const {
    if (!SaveModule::LoadGlobalValue<bool>(std::string(GateStep) + "_is_completed", false)) return false;
    const DateTime last = LastVisited();
    // The latest date stands for "never left", so it is ruled out before any time is subtracted
    // from it.
    if (last == DateTime::MaxValue()) return false;
    // The comparison is strict: with a minimum of 60 seconds, exactly 60 seconds away is not
    // enough.
    return Now().SecondsSince(last) > static_cast<double>(MinSeconds());
}

double OfflineBonus::GetMaxReward(int index) const {
    if (_experienceModule == nullptr) {
        if (Reported().insert("experience").second)
            Log::Error(std::string(kTag) + " No rank keeper is registered; offline rewards are 0");
        return 0.0;
    }
    return _experienceModule->GetNLocationRankThreshold(index) * static_cast<double>(MaxRewardPercentage());
}

double OfflineBonus::CalculateReward(int locationIndex) const {
    if (_rewardSource) return _rewardSource(locationIndex);
    const DateTime now = Now();
    // Read with the latest date as default: a location never left is worth nothing, however long this
    // run lasts (a default of "now" would be remembered from the first read and then age).
    DateTime last =
        SaveModule::LoadNLocationValue<DateTime>(locationIndex, LastVisitedKey, DateTime::MaxValue());
    if (last == DateTime::MaxValue()) last = now;
    const double max = GetMaxReward(locationIndex);
    const double maxHours = MaxHours();
    // With a threshold of 1000, a share of 0.5 and a cap of 8 hours, 2 hours away give 0.25 of
    // 500, so 125; 20 hours are cut to 8 and pay the full 500.
    const double hours = std::min(now.SecondsSince(last) / 3600.0, maxHours);
    // A clock set back makes the hours negative, which the clamp turns into 0. A cap of 0 skips
    // the division and also yields 0.
    const float fraction =
        maxHours > 0.0 ? std::clamp(static_cast<float>(hours / maxHours), 0.0f, 1.0f) : 0.0f;
    char line[160];
    std::snprintf(line, sizeof line, "%s Hours since last sessions: %.2f (%.2f%%)", kTag, hours,
                  maxHours > 0.0 ? hours / maxHours * 100.0 : 0.0);
    Log::Info(line);
    const double reward = max * static_cast<double>(fraction);
    Log::Info(std::string(kTag) + " Reward: " + Format(reward) + " (Max possible: " + Format(max) + ")");
    return reward;
}

double OfflineBonus::CalculateReward() const { return CalculateReward(SaveModule::CurrentLocationId()); }

void OfflineBonus::CheckReward() {
    const bool canClaim = CanClaim();
    Log::Info(std::string(kTag) + " Can claim: " + (canClaim ? "True" : "False"));
    Log::Info(std::string(kTag) + " Last visited: " + LastVisited().ToInvariantGeneral());
    // Calculated even when nothing can be claimed, so the log shows both the verdict and the
    // amount.
    const double reward = CalculateReward();
    Log::Info(std::string(kTag) + " Reward: " + Plain(reward));
    if (!canClaim || reward < 1.0) return;
    OnRewardAvailable.Invoke();
}

void OfflineBonus::ResetForTests() {
    _maxRewardPercentage = 0.0f;
    _maxHours = 0.0f;
    _minSeconds = 0.0f;
    _experienceModule = nullptr;
    Reported().clear();
}

}  // namespace pv
