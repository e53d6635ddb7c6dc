#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pv {

// Upgrade price growth from the level the record is keyed by.
struct BalanceParameters {
    float upgradesGrowthRate = 0;

    // The first thing wrong with the record, or empty.
    std::string Validate() const;
};

void from_json(const nlohmann::json& json, BalanceParameters& out);

}  // namespace pv
