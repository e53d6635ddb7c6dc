/*
 * Tracks how far the current location has come towards its next rank and turns a claimed rank-up
 * into saved state, events and analytics. SetRankThresholds has to run first, because it derives
 * the per-rank thresholds that the lookups read. AddExperience then fills the saved experience
 * until the threshold is met and raises the waiting flag, which blocks further gains until RankUp
 * clears it. The flag lives only in memory, so RefreshWaitingForClaim recomputes it from the save.
 * The threshold tables are static and shared by all instances, while the flag and the set of
 * reported problems belong to one instance.
 */
#include "game/economy/ExperienceModule.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"
#include "game/services/SDKManager.hpp"

namespace pv {
namespace {

// The static local gives callers that return a reference something that outlives the call.
const std::vector<double>& NoRanks() {
    static const std::vector<double> empty;
    return empty;
}

// The location's list, or null when the balance does not reach that far.
const std::vector<double>* ListOf(const std::vector<std::vector<double>>& lists, int location) {
    if (location < 0 || static_cast<size_t>(location) >= lists.size()) return nullptr;
    return &lists[static_cast<size_t>(location)];
}

// Shared by CurrentRanks, CurrentThresholds and ThresholdAt, so that ReportOnce sees identical
// text from all three and logs one line instead of three.
std::string NoLocationMessage(int location) {
    return "[Experience] ranks_experience has no ranks for location " + std::to_string(location) +
           " (it lists " + std::to_string(ExperienceModule::_ranksExperience.size()) +
           " locations); the location counts as maxed with a threshold of 0";
}

}  // namespace

// The whole text is the key: the same fault in another location or at another rank is a new string
// and is logged again.
void ExperienceModule::ReportOnce(const std::string& problem) const {
    if (_reported.insert(problem).second) Log::Error(problem);
}

// With nothing stored the rank is 1. A bad stored value is only corrected on reading and is not
// written back.
int ExperienceModule::Rank() const {
    const int rank = _rank.Load(1);
    if (rank >= 1) return rank;
    ReportOnce("[Experience] current_rank of location " + std::to_string(SaveModule::CurrentLocationId()) +
               " is " + std::to_string(rank) + "; it reads as 1");
    return 1;
}

void ExperienceModule::SetRank(int rank) {
    SaveModule::SaveValueAndSync<int>(RankKey, rank, false);
    OnRankChange.Invoke();
}

double ExperienceModule::Experience() const {
    return SaveModule::LoadValue<double>(ExperienceKey, 0.0, false);
}

void ExperienceModule::SetExperience(double experience) {
    SaveModule::SaveValue<double>(ExperienceKey, experience, false);
    OnExperienceChange.Invoke();
}

int ExperienceModule::MissionID() { return SaveModule::LoadGlobalValue<int>(MissionIdKey, 1); }

void ExperienceModule::SetMissionID(int id) { SaveModule::SaveGlobalValue<int>(MissionIdKey, id); }

bool ExperienceModule::HasSentInitialEvent() {
    return SaveModule::LoadValue<bool>(InitialEventKey, false, false);
}

void ExperienceModule::SetHasSentInitialEvent(bool sent) {
    SaveModule::SaveValueAndSync<bool>(InitialEventKey, sent, false);
}

const std::vector<double>& ExperienceModule::CurrentRanks() const {
    const int location = SaveModule::CurrentLocationId();
    if (const auto* list = ListOf(_ranksExperience, location)) return *list;
    ReportOnce(NoLocationMessage(location));
    return NoRanks();
}

const std::vector<double>& ExperienceModule::CurrentThresholds() const {
    const int location = SaveModule::CurrentLocationId();
    if (const auto* list = ListOf(_ranksThresholds, location)) return *list;
    ReportOnce(NoLocationMessage(location));
    return NoRanks();
}

int ExperienceModule::MaxRank() const { return static_cast<int>(CurrentRanks().size()); }

// Without ranks MaxRank is 0 and Rank is at least 1, so the comparison holds and the location
// counts as maxed.
bool ExperienceModule::IsMaxRank() const { return Rank() >= MaxRank(); }

double ExperienceModule::CurrentRankThreshold() const {
    return ThresholdAt(SaveModule::CurrentLocationId(), Rank());
}

// With a threshold of 150, 30 experience gives 0.2 and 180 gives 1.2.
float ExperienceModule::Progress() const {
    if (IsMaxRank()) return 1.0f;
    const double threshold = CurrentRankThreshold();
    if (threshold <= 0) return 1.0f;  // a rank that needs nothing is as good as full
    return static_cast<float>(Experience() / threshold);
}

// Ranks count from 1 and the list from 0. With three ranks listed, rank 2 reads index 1, while
// rank 5 is clamped to 3 and reads index 2.
double ExperienceModule::ThresholdAt(int location, int rank) const {
    const auto* list = ListOf(_ranksThresholds, location);
    if (list == nullptr || list->empty()) {
        ReportOnce(NoLocationMessage(location));
        return 0;
    }
    const int count = static_cast<int>(list->size());
    if (rank >= 1 && rank <= count) return (*list)[static_cast<size_t>(rank - 1)];
    const int nearest = std::clamp(rank, 1, count);
    ReportOnce("[Experience] ranks_experience of location " + std::to_string(location) + " has no rank " +
               std::to_string(rank) + " (it lists " + std::to_string(count) + "); the threshold of rank " +
               std::to_string(nearest) + " is used");
    return (*list)[static_cast<size_t>(nearest - 1)];
}

void ExperienceModule::AddExperience(double amount) {
    // Refused before anything is stored, since an infinite total would be saved and would pass any
    // finite threshold.
    if (std::isinf(amount)) {
        Log::Error("[Experience] Refused an infinite amount of experience");
        return;
    }
    if (!(amount > 0)) return;  // also a NaN
    if (_isWaitingForClaim || IsMaxRank()) return;
    SetExperience(Experience() + amount);
    if (Experience() >= CurrentRankThreshold()) {
        OnRankWaitingForClaim.Invoke();
        _isWaitingForClaim = true;
    }
}

void ExperienceModule::RefreshWaitingForClaim() {
    // The highest rank is ruled out first, because there is nothing left to claim there however
    // much experience is saved.
    _isWaitingForClaim = !IsMaxRank() && Experience() >= CurrentRankThreshold();
}

void ExperienceModule::RankUp() {
    const int maxRank = MaxRank();
    if (maxRank > 0 && Rank() >= maxRank) {
        Log::Warning("[Experience] RankUp refused: location " +
                     std::to_string(SaveModule::CurrentLocationId()) + " is already at its highest rank " +
                     std::to_string(maxRank));
        return;
    }
    // Rank and mission number are stored before the analytics calls below, which read them back
    // and so report the new values: from rank 2 and mission 5 they send mission 6 and rank 3.
    SetRank(Rank() + 1);
    SetMissionID(MissionID() + 1);
    // Cleared before the experience is reset, so listeners of OnExperienceChange no longer see a
    // waiting rank-up.
    _isWaitingForClaim = false;
    // Surplus is dropped, not carried over: 120 gathered against a threshold of 100 still starts
    // the next rank at 0.
    SetExperience(0);
    SDKManager::RankUp(MissionID());
    SDKManager::RankUpStarted(MissionID());
    SDKManager::LocationRankUp(Rank());
}

double ExperienceModule::GetNLocationRankThreshold(int index) const {
    // Reads the raw saved rank, without the correction Rank makes; ThresholdAt clamps a value
    // below 1 instead.
    return ThresholdAt(index, SaveModule::LoadNLocationValue<int>(index, RankKey, 1));
}

void ExperienceModule::SetRankThresholds() {
    // Rebuilt from scratch, so a second notification cannot leave two lists per location.
    _ranksThresholds.clear();
    if (_ranksExperience.empty())
        Log::Error("[Experience] ranks_experience lists no location; no location can rank up");
    for (size_t location = 0; location < _ranksExperience.size(); ++location) {
        const std::vector<double>& cumulative = _ranksExperience[location];
        if (cumulative.empty())
            Log::Error("[Experience] ranks_experience has no ranks for location " + std::to_string(location));
        std::vector<double> thresholds;
        thresholds.reserve(cumulative.size());
        for (size_t j = 0; j < cumulative.size(); ++j) {
            // Cumulative 100, 250, 450 becomes 100, 150, 200, because experience restarts from
            // zero at each rank.
            thresholds.push_back(j == 0 ? cumulative[0] : cumulative[j] - cumulative[j - 1]);
            if (thresholds.back() <= 0)
                Log::Warning("[Experience] ranks_experience of location " + std::to_string(location) +
                             ": rank " + std::to_string(j + 1) + " needs no experience (the list must rise)");
        }
        // Pushed even when empty, so that the index in this table stays equal to the location
        // number.
        _ranksThresholds.push_back(std::move(thresholds));
    }
}

void ExperienceModule::OnGameReady() {
    if (HasSentInitialEvent()) return;
    // Marked before sending, so a stop in between loses the events rather than sending them twice.
    SetHasSentInitialEvent(true);
    SDKManager::RankUp(1);
    SDKManager::RankUpStarted(1);
}

// Clears only the static tables; saved values and the state of existing instances stay.
void ExperienceModule::ResetForTests() {
    _ranksExperience.clear();
    _ranksThresholds.clear();
}

}  // namespace pv
