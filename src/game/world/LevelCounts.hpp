#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pv {

class LevelTree;

// The counts the level and the balance must agree on: locations, stages per location, nests per stage
// and bird kinds. The level says them in "locations" and "birdKinds" and places the objects; the
// balance (rcDefault.json) prices them per location and stage. Also the shape of the stages the code
// relies on: each stage has nests in index order, the reception at least two queue places, and the
// stage indexes run 0, 1, 2 ... in the order the references list the stages.
class LevelCounts {
public:
    // The shape of every stage and reception in `tree` (a template or the world).
    static void CheckShape(const LevelTree& tree, std::vector<std::string>& errors);
    // The stages placed in the world against the level's counts and the balance; `balance` is the
    // defaults resource as read (key -> value text).
    static void Check(const nlohmann::json& level, const LevelTree& world, const nlohmann::json& balance,
                      std::vector<std::string>& errors);
};

}  // namespace pv
