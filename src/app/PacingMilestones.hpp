#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace pv {

// The pacing milestones of data/pacing.json, measured on the simulator's records of a run.
class PacingMilestones {
public:
    struct Result {
        std::string id, label, kind;  // kind: "target" (a miss means the balance is wrong) or "intent"
        std::string goal;             // "within 3 min", "5 to 10 min"
        std::vector<std::optional<double>> minutes;  // by seed; none: not reached in the run
        std::optional<double> median;
        std::string status;  // "ok", "missed", "not reached", "ok 3 of 4", ...
    };

    // Minutes of play at which a milestone's event first happens in a record (one game's JSON); none
    // when it does not. `measuredById` holds the earlier milestones of the same record, for "from".
    static std::optional<double> Measure(const nlohmann::json& milestone, const nlohmann::json& record,
                                         const nlohmann::json& measuredById);
    // Every milestone over the records of one balance's seeds.
    static std::vector<Result> Evaluate(const nlohmann::json& pacing,
                                        const std::vector<nlohmann::json>& records);
    static nlohmann::json ToJson(const std::vector<Result>& results);
};

}  // namespace pv
