#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pv {

// One entry of the mission sequence: what kind of goal ("rank_up") and how much of it.
struct MissionConfig {
    std::string type;
    int value = 0;
};

void from_json(const nlohmann::json& json, MissionConfig& out);

}  // namespace pv
