#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pv {

// Unlock conditions of one stage.
struct StageParameters {
    // Rank from which the stage can be bought with coins.
    int unlockRank = 0;
    // Rank from which adverts can unlock it.
    int adUnlockRank = 0;
    // Adverts that unlock it; 0 turns that way off.
    int adsAmount = 0;
    double coinsPrice = 0;
    int diamondsPrice = 0;  // nothing reads it

    std::string Validate() const;
};

void from_json(const nlohmann::json& json, StageParameters& out);

}  // namespace pv
