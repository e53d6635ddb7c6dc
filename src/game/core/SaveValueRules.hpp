#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/DateTime.hpp"
#include "engine/KeyValueFile.hpp"

namespace pv {

// What each saved value means, beyond its type: amounts are finite and not negative, levels and counts
// lie within their tables, ranks within the thresholds, dates no later than the game could have set
// them, counters far enough from their type's end that adding to them cannot overflow.
//
// The bounds that come from tables (the level, the balance) are given by the layers that own them
// through SetLimit; until a limit is known, only the fixed bounds are checked.
class SaveValueRules {
public:
    enum class Limit {
        NestsOfStage,  // nests of (location, stage) in the level
        RankCount,     // ranks of a location in the balance
        NestsMaxLevel,
        ReceptionMaxLevel,
        FlyingSchoolMaxLevel,
        StageManagerMaxLevel,
        SchoolManagerMaxLevel,
        StageBoosterSeconds,  // the longest a stage manager's booster can run from now
        SchoolBoosterSeconds,
        GlobalBoosterSeconds,
        MissionCount,
        Count
    };
    // The limit for a location and stage (either may be -1 when the key has none), or nullopt while
    // it is not known.
    using LimitSource = std::function<std::optional<int64_t>(int location, int stage)>;

    // A counter stops here: decades of play from either end of its type.
    static constexpr int64_t kCounterCap = 2000000000;
    static constexpr int64_t kSessionCap = int64_t(1) << 62;
    // How far the device clock may have gone back since a date was saved.
    static constexpr int64_t kClockSlackSeconds = 400 * 86400;

    static void SetLimit(Limit limit, LimitSource source);
    static void ResetLimits();

    struct Mend {
        KeyValueFile::Value value;  // the nearest sane value
        std::string problem;        // what was wrong: "is -3, below 0"
    };
    // nullopt when the value is sane (or the key is not one the game gives a meaning).
    // Dates are checked only when `now` is given.
    static std::optional<Mend> Check(const std::string& key, const KeyValueFile::Value& value,
                                     std::optional<DateTime> now);
    // The preference store's own values.
    static std::optional<Mend> CheckPreference(const std::string& key, const KeyValueFile::Value& value);
};

}  // namespace pv
