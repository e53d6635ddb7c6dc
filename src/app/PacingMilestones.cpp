/*
 * Finds how far into each recorded game a milestone is reached and sums the answers up over the
 * records. Evaluate takes the milestones in their listed order and calls Measure for each record,
 * which picks the search that fits the event's type. The answers are kept per record under the
 * milestone's id, because a later milestone may count its minutes from an earlier one; one named
 * in "from" therefore has to stand earlier in the list.
 */
#include "app/PacingMilestones.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pv {
namespace {

using nlohmann::json;

int IntOr(const json& j, const char* key, int fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<int>() : fallback;
}

double NumberOr(const json& j, const char* key, double fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<double>() : fallback;
}

std::string Minutes(double m) {
    char text[32];
    std::snprintf(text, sizeof text, m < 10 ? "%.1f" : "%.0f", m);
    return text;
}

// Returns the first match in list order, which is the earliest only if the record lists its
// purchases by time.
std::optional<double> FirstPurchase(const json& event, const json& record) {
    const std::string kind = event.value("kind", "");
    for (const json& p : record["purchases"]) {
        if (p.value("kind", "") != kind) continue;
        // The default of -2 keeps a purchase without a target from matching an event that asks for
        // target -1.
        if (event.contains("target") && p.value("target", -2) != event["target"].get<int>()) continue;
        if (event.contains("location") && p.value("location", -1) != event["location"].get<int>()) continue;
        if (event.value("stageOnly", false) && p.value("target", -1) < 0) continue;
        return p["minute"].get<double>();
    }
    return std::nullopt;
}

std::optional<double> FirstRank(const json& event, const json& record) {
    const int location = IntOr(event, "location", 0), rank = IntOr(event, "rank", 2);
    // At least the rank, not exactly it, so a record that goes from 1 straight to 3 still reaches
    // rank 2.
    for (const json& r : record["rankUps"])
        if (r.value("location", -1) == location && r.value("rank", 0) >= rank)
            return r["minute"].get<double>();
    return std::nullopt;
}

// The first minute after moving to `location` at which its income, over three minutes, beats the
// income of the last three minutes before the move.
std::optional<double> OutEarns(const json& event, const json& record) {
    const int location = IntOr(event, "location", 1);
    const json& samples = record["samples"];
    size_t move = 0;
    while (move < samples.size() && samples[move].value("location", 0) != location) ++move;
    // Gives up when the location is never entered or is the one the samples begin in: there is no
    // income before the move to compare with.
    if (move == 0 || move >= samples.size()) return std::nullopt;
    double before = 0;
    int count = 0;
    // Walks back from the sample before the move and takes up to three. With move at 2 it adds
    // samples 1 and 0 and divides by 2.
    for (size_t i = move; i-- > 0 && count < 3; ++count) before += samples[i].value("income", 0.0);
    before /= std::max(count, 1);
    // Starting at move + 2 keeps the window of three samples wholly after the move; with move at
    // 10 the first one covers samples 10 to 12.
    for (size_t i = move + 2; i < samples.size(); ++i) {
        if (samples[i].value("location", 0) != location) break;
        const double now = (samples[i].value("income", 0.0) + samples[i - 1].value("income", 0.0) +
                            samples[i - 2].value("income", 0.0)) /
                           3;
        if (now > before) return samples[i]["minute"].get<double>();
    }
    return std::nullopt;
}

// Minutes per rank-up in a stretch of play: the rank-ups of the location from `fromMinute` on.
std::optional<double> RankPace(const json& event, const json& record) {
    const int location = IntOr(event, "location", 0);
    const double from = NumberOr(event, "fromMinute", 0);
    const double to = std::min(NumberOr(event, "toMinute", 1e18), record.value("minutes", 0.0));
    std::vector<double> times;
    for (const json& r : record["rankUps"]) {
        const double m = r["minute"].get<double>();
        if (r.value("location", -1) == location && m >= from && m <= to) times.push_back(m);
    }
    if (times.size() < 2) return std::nullopt;
    // n rank-ups have n - 1 gaps between them: at minutes 10, 14 and 20 the pace is (20 - 10) / 2
    // = 5.
    return (times.back() - times.front()) / static_cast<double>(times.size() - 1);
}

}  // namespace

std::optional<double> PacingMilestones::Measure(const json& milestone, const json& record,
                                                const json& measured) {
    if (!milestone.contains("event") || !record.contains("purchases")) return std::nullopt;
    const json& event = milestone["event"];
    const std::string type = event.value("type", "");
    // Stays empty for an unknown type. A rank pace is returned directly, since it is a length of
    // time and not a moment to count from another.
    std::optional<double> at;
    if (type == "purchase")
        at = FirstPurchase(event, record);
    else if (type == "rank")
        at = FirstRank(event, record);
    else if (type == "outEarns")
        at = OutEarns(event, record);
    else if (type == "rankPace")
        return RankPace(event, record);
    if (!at || !milestone.contains("from")) return at;
    // Counted from an earlier milestone (a location bought).
    const std::string from = milestone["from"].get<std::string>();
    // A const json must not be indexed by a key it lacks, hence contains first. An earlier
    // milestone that was not reached is stored as null and leaves this one unreached too.
    if (!measured.contains(from) || !measured[from].is_number()) return std::nullopt;
    // An event at minute 42 counted from one at 30 gives 12.
    return *at - measured[from].get<double>();
}

std::vector<PacingMilestones::Result> PacingMilestones::Evaluate(const json& pacing,
                                                                 const std::vector<json>& records) {
    std::vector<Result> results;
    if (!pacing.contains("milestones") || !pacing["milestones"].is_array()) return results;
    std::vector<json> measured(records.size(), json::object());
    for (const json& m : pacing["milestones"]) {
        Result r;
        r.id = m.value("id", "");
        r.label = m.value("label", r.id);
        r.kind = m.value("kind", "intent");
        const bool ranged = m.contains("rangeMinutes");
        const double within = NumberOr(m, "withinMinutes", 0);
        double low = 0, high = 0;
        if (ranged) {
            low = m["rangeMinutes"][0].get<double>();
            high = m["rangeMinutes"][1].get<double>();
            r.goal = Minutes(low) + " to " + Minutes(high) + " min";
        } else {
            r.goal = "within " + Minutes(within) + " min";
        }
        int ok = 0, missed = 0, open = 0;
        std::vector<double> reached;
        for (size_t i = 0; i < records.size(); ++i) {
            const std::optional<double> at = Measure(m, records[i], measured[i]);
            r.minutes.push_back(at);
            measured[i][r.id] = at ? json(*at) : json(nullptr);
            if (at) {
                reached.push_back(*at);
                const bool good = ranged ? (*at >= low && *at <= high) : *at <= within + 1e-9;
                (good ? ok : missed) += 1;
                continue;
            }
            // Not reached: a miss only when the run was long enough to reach it in time.
            double start = 0;
            if (m.contains("from")) {
                const json& f = measured[i][m["from"].get<std::string>()];
                // An unreached start is put so far off that the run counts as too short, which
                // leaves the milestone open rather than missed.
                start = f.is_number() ? f.get<double>() : 1e18;
            }
            // With 10 minutes allowed from a start at 25, a run of 30 is still open and one of 35
            // is a miss. An unreached range is counted as open however long the run was.
            if (!ranged && records[i].value("minutes", 0.0) >= start + within)
                ++missed;
            else
                ++open;
        }
        // Only the records that got there count, and sorting this separate list leaves r.minutes
        // in seed order. 4, 6, 9 and 12 give (6 + 9) / 2 = 7.5.
        if (!reached.empty()) {
            std::sort(reached.begin(), reached.end());
            const size_t n = reached.size();
            r.median = n % 2 == 1 ? reached[n / 2] : (reached[n / 2 - 1] + reached[n / 2]) / 2;
        }
        const int total = static_cast<int>(records.size());
        // The empty case must come first, or 0 == 0 would read as ok. Of four records, two ok, one
        // missed and one open give "ok 2 of 4, missed 1, not reached 1".
        if (total == 0)
            r.status = "not played";
        else if (ok == total)
            r.status = "ok";
        else if (missed == total)
            r.status = "missed";
        else if (open == total)
            r.status = "not reached";
        else
            r.status = "ok " + std::to_string(ok) + " of " + std::to_string(total) +
                       (missed > 0 ? ", missed " + std::to_string(missed) : "") +
                       (open > 0 ? ", not reached " + std::to_string(open) : "");
        results.push_back(std::move(r));
    }
    return results;
}

json PacingMilestones::ToJson(const std::vector<Result>& results) {
    json out = json::array();
    for (const Result& r : results) {
        json minutes = json::array();
        for (const std::optional<double>& m : r.minutes) minutes.push_back(m ? json(*m) : json(nullptr));
        out.push_back({{"id", r.id},
                       {"label", r.label},
                       {"kind", r.kind},
                       {"goal", r.goal},
                       {"minutes", minutes},
                       {"median", r.median ? json(*r.median) : json(nullptr)},
                       {"status", r.status}});
    }
    return out;
}

}  // namespace pv
