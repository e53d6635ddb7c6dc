/*
 * Reads a mission entry from JSON into a fresh config and then moves it over the output as a
 * whole.
 */
#include "game/progression/MissionConfig.hpp"

#include <nlohmann/json.hpp>

#include "game/core/RemoteVariable.hpp"

namespace pv {

void from_json(const nlohmann::json& json, MissionConfig& out) {
    MissionConfig config;
    ReadRecordField(json, "type", config.type);
    ReadRecordField(json, "value", config.value);
    out = std::move(config);
}

}  // namespace pv
