#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Event.hpp"
#include "game/core/IModule.hpp"
#include "game/core/IRankThresholds.hpp"
#include "game/core/SaveSlot.hpp"
#include "game/services/IMissionProgress.hpp"

namespace pv {

// Rank and experience of each location, and the global count of rank-ups that serves as the mission
// number in analytics. Everything but the waiting flag lives in the save store, so switching location
// switches rank and experience with it.
class ExperienceModule : public IModule, public IRankThresholds, public IMissionProgress {
public:
    static constexpr const char* RankKey = "current_rank";
    static constexpr const char* ExperienceKey = "current_experience";
    static constexpr const char* MissionIdKey = "mission_id";
    static constexpr const char* InitialEventKey = "has_sent_initial_event";

    // Remote variable: by location, the cumulative experience at which each rank ends.
    static inline std::vector<std::vector<double>> _ranksExperience;

    Event<> OnRankChange;
    Event<> OnRankWaitingForClaim;
    Event<> OnExperienceChange;

    // Of the current location. A stored rank below 1 (a damaged save) reads as 1.
    int Rank() const;
    // Saved and synced at once (a rank-up must survive a killed app), then OnRankChange.
    void SetRank(int rank);
    double Experience() const;
    // Saved, then OnExperienceChange.
    void SetExperience(double experience);

    // 1 + the number of rank-ups in all locations.
    static int MissionID();
    static void SetMissionID(int id);
    int LastMissionID() const override { return MissionID(); }
    // Of the current location; saved and synced at once.
    static bool HasSentInitialEvent();
    static void SetHasSentInitialEvent(bool sent);

    bool IsWaitingForClaim() const { return _isWaitingForClaim; }

    // The current location's cumulative list and per-rank thresholds; empty, after one error line,
    // when the balance has no entry for the location.
    const std::vector<double>& CurrentRanks() const;
    const std::vector<double>& CurrentThresholds() const;
    int MaxRank() const;
    // At or past the highest rank. A location without ranks counts as maxed, so it never ranks up.
    bool IsMaxRank() const;
    // Experience needed within the current rank.
    double CurrentRankThreshold() const;
    // 1 at the highest rank; not clamped, so it reaches 1 or more while a rank-up waits.
    float Progress() const;

    // Ignores non-positive amounts, amounts while a rank-up waits and amounts at the highest rank.
    void AddExperience(double amount);
    // A location became current: the waiting flag follows that location's own experience, so a rank-up
    // it earned before (the game closed with it waiting, or it was left unclaimed) waits again, and one
    // left in another location does not hold back this one's experience. Raises no event.
    void RefreshWaitingForClaim();
    // Claims the waiting rank-up: next rank, next mission number, experience from zero, analytics.
    void RankUp();

    // The threshold of the rank that location `index` has now, from that location's own save keys.
    double GetNLocationRankThreshold(int index) const override;

    // Remote variables ready: per-rank thresholds from the cumulative lists.
    static void SetRankThresholds();
    // Game ready: the first rank's analytics, once per location.
    static void OnGameReady();

    // By location, experience needed within each rank.
    static const std::vector<std::vector<double>>& RanksThresholds() { return _ranksThresholds; }

    // Forgets the balance and the thresholds (tests start a new run in the same process).
    static void ResetForTests();

private:
    // The threshold of `rank` in `location`; out of the lists it logs (once) and falls back to the
    // nearest rank, or to 0 for a location without ranks.
    double ThresholdAt(int location, int rank) const;
    // Logs each distinct problem once, so a bad balance does not flood the log on every served bird.
    void ReportOnce(const std::string& problem) const;

    bool _isWaitingForClaim = false;
    mutable std::set<std::string> _reported;
    // Of the current location; read by every payout's listeners.
    SaveSlot<int> _rank{RankKey, false};

    static inline std::vector<std::vector<double>> _ranksThresholds;
};

}  // namespace pv
