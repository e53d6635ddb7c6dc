/*
 * Decides whether a stored value can be right for its key and, if not, gives the nearest sane
 * value with a description of the problem. Check takes the location and stage out of the key,
 * finds the one rule that fits and tests the value by the rule's kind. Upper bounds that depend on
 * game tables come from sources installed through SetLimit; until then the rules' own wide caps
 * apply, so checking again once the tables are known can find more. Nothing is written here: the
 * caller applies the mend.
 */
#include "game/core/SaveValueRules.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/TimeSpan.hpp"

namespace pv {
namespace {

using Limit = SaveValueRules::Limit;

// One slot per Limit, indexed by the enumerator's number, with Count as the size. A slot stays
// empty until SetLimit fills it.
std::array<SaveValueRules::LimitSource, static_cast<size_t>(Limit::Count)>& Limits() {
    static std::array<SaveValueRules::LimitSource, static_cast<size_t>(Limit::Count)> limits;
    return limits;
}

// With no source set the answer is nullopt, which callers take as no tighter bound, so values can
// be checked before the tables are loaded.
std::optional<int64_t> LimitOf(Limit limit, int location, int stage) {
    const auto& source = Limits()[static_cast<size_t>(limit)];
    if (!source) return std::nullopt;
    return source(location, stage);
}

// Each kind expects its own stored type: Counter a 32-bit or 64-bit integer, Amount a double, Date
// a DateTime, UpgradeMethod an Enum.
enum class Kind { Counter, Amount, Date, UpgradeMethod };

// One meaning. `pattern` holds "{s}" where the key has a stage index.
struct Rule {
    const char* pattern;
    // Whether the key must carry the "L_" prefix. A key in the wrong scope matches no rule and is
    // left unchecked.
    bool perLocation;
    Kind kind;
    // Only counters use min and max; date rules write 0, 0 here just to reach the limit field.
    int64_t min = 0;
    int64_t max = SaveValueRules::kCounterCap;
    std::optional<Limit> limit = std::nullopt;  // a tighter max (counters) or the future allowed (dates)
};

const std::array<Rule, 26>& Rules() {
    using R = SaveValueRules;
    // The array size has to change together with the entries: one entry too few would leave a rule
    // with a null pattern, which Matches cannot take.
    static const std::array<Rule, 26> rules{{
        {"session", false, Kind::Counter, 0, R::kSessionCap},
        {"time_elapsed", false, Kind::Counter},
        {"current_coins", false, Kind::Amount},
        {"current_diamonds", false, Kind::Amount},
        {"current_bolts", false, Kind::Amount},
        {"nests_upgrade_method", false, Kind::UpgradeMethod},
        {"reception_upgrade_method", false, Kind::UpgradeMethod},
        {"flying_school_upgrade_method", false, Kind::UpgradeMethod},
        {"mission_id", false, Kind::Counter, 1},
        {"mission_index", false, Kind::Counter, 0, R::kCounterCap, Limit::MissionCount},
        {"mission_progress", false, Kind::Counter},
        {"global_booster_date", false, Kind::Date, 0, 0, Limit::GlobalBoosterSeconds},
        {"prestige", true, Kind::Counter},
        {"nests_{s}_level", true, Kind::Counter, 1, R::kCounterCap, Limit::NestsMaxLevel},
        {"reception_{s}_level", true, Kind::Counter, 1, R::kCounterCap, Limit::ReceptionMaxLevel},
        {"flying_school_level", true, Kind::Counter, 1, R::kCounterCap, Limit::FlyingSchoolMaxLevel},
        {"current_rank", true, Kind::Counter, 1, R::kCounterCap, Limit::RankCount},
        {"current_experience", true, Kind::Amount},
        {"location_last_visited", true, Kind::Date},
        {"stage_{s}_nests", true, Kind::Counter, 0, R::kCounterCap, Limit::NestsOfStage},
        {"stage_{s}_unlock_ads_counter", true, Kind::Counter},
        {"graduates_counter", true, Kind::Counter},
        {"stage_{s}_manager_level", true, Kind::Counter, 1, R::kCounterCap, Limit::StageManagerMaxLevel},
        {"stage_{s}_booster_time", true, Kind::Date, 0, 0, Limit::StageBoosterSeconds},
        {"school_manager_level", true, Kind::Counter, 1, R::kCounterCap, Limit::SchoolManagerMaxLevel},
        {"school_booster_time", true, Kind::Date, 0, 0, Limit::SchoolBoosterSeconds},
    }};
    return rules;
}

// A decimal index at the front of `text`, as the game writes it (no sign, no leading zeros); -1 if none.
int ReadIndex(std::string_view& text) {
    // At most nine digits are read, so the value fits an int. Further digits stay in the text and
    // make the match fail.
    size_t n = 0;
    int64_t value = 0;
    while (n < text.size() && n < 9 && text[n] >= '0' && text[n] <= '9')
        value = value * 10 + (text[n++] - '0');
    // "0" is an index but "07" is not, so an index has just one spelling. On failure the text is
    // left as it was.
    if (n == 0 || (n > 1 && text[0] == '0')) return -1;
    text.remove_prefix(n);
    return static_cast<int>(value);
}

// Without "{s}" the key must equal the pattern. Otherwise "stage_3_nests" against
// "stage_{s}_nests" compares the first 6 characters, reads stage 3, and compares the remaining
// "_nests" with what follows the 3 characters of "{s}". A key shorter than the prefix fails the
// first comparison, so the prefix can then be cut off.
bool Matches(std::string_view pattern, std::string_view key, int& stage) {
    const size_t hole = pattern.find("{s}");
    if (hole == std::string_view::npos) return pattern == key;
    if (key.substr(0, hole) != pattern.substr(0, hole)) return false;
    key.remove_prefix(hole);
    stage = ReadIndex(key);
    return stage >= 0 && key == pattern.substr(hole + 3);
}

// The rule of a key, with the location and stage it names.
const Rule* Find(std::string_view key, int& location, int& stage) {
    location = -1;
    stage = -1;
    // "L_2stage_3_nests" gives location 2 and leaves "stage_3_nests" to match. Nothing separates
    // the index from the key, so a per-location key must not begin with a digit.
    if (key.substr(0, 2) == "L_") {
        key.remove_prefix(2);
        location = ReadIndex(key);
        if (location < 0) return nullptr;
    }
    for (const Rule& rule : Rules())
        if (rule.perLocation == (location >= 0) && Matches(rule.pattern, key, stage)) return &rule;
    return nullptr;
}

// 17 significant digits are enough to tell any two doubles apart.
std::string Text(double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
}

// With a minimum of 1 and a table limit of 50, a stored 80 becomes 50 and a 0 becomes 1, while 1
// to 50 pass.
std::optional<SaveValueRules::Mend> CheckCounter(const Rule& rule, int64_t value, int location, int stage,
                                                 bool is64) {
    int64_t max = rule.max;
    std::string maxWhy = "the most it can hold safely";
    if (rule.limit) {
        if (std::optional<int64_t> limit = LimitOf(*rule.limit, location, stage)) {
            // A limit below the rule's minimum is ignored, since it would leave no value that is
            // allowed. A limit above the rule's cap does not widen it.
            if (*limit >= rule.min && *limit < max) {
                max = *limit;
                maxWhy = "the highest its table allows";
            }
        }
    }
    // The mended value keeps the stored width, because a reader asking for another type would get
    // its default. The cast loses nothing: a 32-bit value is only lowered to a maximum below
    // itself or raised to a small minimum.
    auto mend = [&](int64_t to, std::string problem) {
        SaveValueRules::Mend m;
        if (is64)
            m.value = KeyValueFile::Value(std::in_place_type<int64_t>, to);
        else
            m.value = KeyValueFile::Value(std::in_place_type<int32_t>, static_cast<int32_t>(to));
        m.problem = std::move(problem);
        return m;
    };
    if (value < rule.min)
        return mend(rule.min, "is " + std::to_string(value) + ", below " + std::to_string(rule.min));
    if (value > max)
        return mend(max,
                    "is " + std::to_string(value) + ", above " + std::to_string(max) + " (" + maxWhy + ")");
    return std::nullopt;
}

}  // namespace

// The source is kept until it is replaced or ResetLimits runs, so whatever it refers to must live
// that long.
void SaveValueRules::SetLimit(Limit limit, LimitSource source) {
    Limits()[static_cast<size_t>(limit)] = std::move(source);
}

void SaveValueRules::ResetLimits() {
    for (auto& source : Limits()) source = nullptr;
}

// nullopt means the value stays as it is: it is in order, its key has no rule, or it cannot be
// judged.
std::optional<SaveValueRules::Mend> SaveValueRules::Check(const std::string& key,
                                                          const KeyValueFile::Value& value,
                                                          std::optional<DateTime> now) {
    int location = -1, stage = -1;
    const Rule* rule = Find(key, location, stage);
    if (rule == nullptr) return std::nullopt;
    switch (rule->kind) {
        case Kind::Counter:
            if (const auto* v = std::get_if<int32_t>(&value))
                return CheckCounter(*rule, *v, location, stage, false);
            if (const auto* v = std::get_if<int64_t>(&value))
                return CheckCounter(*rule, *v, location, stage, true);
            return std::nullopt;  // a wrong type is the reader's to report
        case Kind::Amount: {
            const auto* v = std::get_if<double>(&value);
            if (v == nullptr || (std::isfinite(*v) && *v >= 0)) return std::nullopt;
            // Negative infinity counts as negative and becomes 0; only positive infinity becomes
            // the largest finite double.
            const double to = std::isnan(*v) || *v < 0 ? 0.0 : std::numeric_limits<double>::max();
            const char* why = std::isnan(*v) ? "is not a number" : *v < 0 ? "is negative" : "is infinite";
            // NaN is spelled out by hand because its printed form differs between C libraries.
            return Mend{to, std::string(why) + " (" + (std::isnan(*v) ? std::string("nan") : Text(*v)) + ")"};
        }
        case Kind::Date: {
            const auto* v = std::get_if<DateTime>(&value);
            // Without a current time there is nothing to measure a date against, so it passes.
            if (v == nullptr || !now) return std::nullopt;
            // A date the game sets is "now" or "now + a booster". The device clock may have been set
            // back since (and a headless run moves its own clock ahead), so only a date beyond that and
            // more than the slack ahead is damage.
            int64_t ahead = SaveValueRules::kClockSlackSeconds;
            if (rule->limit) {
                // Unknown yet (or a booster this game does not have): the slack alone.
                if (std::optional<int64_t> seconds = LimitOf(*rule->limit, location, stage))
                    ahead += *seconds;
            }
            // A booster of 600 seconds allows dates up to now plus 600 plus the slack. A date
            // exactly at that bound passes; a later one is pulled back to it.
            const DateTime latest = now->AddSeconds(static_cast<double>(ahead));
            if (!(latest < *v)) return std::nullopt;
            return Mend{latest,
                        "is " + v->ToIso() + ", later than the game can set it (" + latest.ToIso() + ")"};
        }
        case Kind::UpgradeMethod: {
            const auto* v = std::get_if<KeyValueFile::Enum>(&value);
            // The enum is stored as two strings, so both the type name and the value name have to
            // match.
            if (v == nullptr || (v->type == "UpgradeMethod" && (v->name == "One" || v->name == "Max")))
                return std::nullopt;
            return Mend{KeyValueFile::Enum{"UpgradeMethod", "One"},
                        "is " + v->type + " \"" + v->name + "\", not UpgradeMethod One or Max"};
        }
    }
    return std::nullopt;
}

std::optional<SaveValueRules::Mend> SaveValueRules::CheckPreference(const std::string& key,
                                                                    const KeyValueFile::Value& value) {
    // Read as true only when it is 1; anything else is a refusal, which is what it is mended to.
    if (key != "user_consent") return std::nullopt;
    // A stored 2 becomes 0, not 1, so damage cannot turn into consent. A value of another type is
    // left alone.
    const auto* v = std::get_if<int32_t>(&value);
    if (v == nullptr || *v == 0 || *v == 1) return std::nullopt;
    return Mend{int32_t{0}, "is " + std::to_string(*v) + ", not 0 or 1"};
}

}  // namespace pv
