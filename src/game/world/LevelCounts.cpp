/*
 * Compares the numbers in a level description with the objects placed in its world and with the
 * price lists of the balance, and appends a line to the caller's error list for each disagreement.
 * CheckShape looks at one tree by itself, while Check gathers the world's stages first, tests
 * their indexes and the reference order, and then walks the locations against the balance. Nothing
 * is thrown or stored between calls: the error list is the only result, and an unchanged list
 * means the counts agree. The level's top-level fields must have passed their type checks before
 * Check runs, because it reads them without testing them again.
 */
#include "game/world/LevelCounts.hpp"

#include <map>
#include <set>

#include "game/core/RemoteVariable.hpp"
#include "game/world/LevelTree.hpp"

namespace pv {
namespace {

using nlohmann::json;

// The wording is a format that other code takes apart: the loader cuts a line at the first ",
// field " or ": " to get the object's path. Keep `where` as a path, optionally followed by ",
// field name".
void Report(std::vector<std::string>& errors, const std::string& where, const std::string& problem) {
    errors.push_back("[Level] " + where + ": " + problem);
}

// Zero takes the plural: 0 gives "0 nests", 1 gives "1 nest", 3 gives "3 nests".
std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A balance value: the defaults hold JSON as text.
bool BalanceValue(const json& balance, const char* key, json& out, std::vector<std::string>& errors) {
    // The value is parsed a second time here: the defaults are one JSON object whose values are
    // texts, and each text is JSON of its own. Only a list at the top is accepted, and on false
    // `out` must not be used.
    auto it = balance.find(key);
    if (it == balance.end() || !it->is_string()) {
        Report(errors, std::string("rcDefault, field ") + key,
               "missing, so the level's counts cannot be checked");
        return false;
    }
    std::string why;
    if (!JsonReader::Parse(it->get<std::string>(), kBalanceValueLimits, out, why) || !out.is_array()) {
        Report(errors, std::string("rcDefault, field ") + key, "must be a list");
        return false;
    }
    return true;
}

// What Check needs to know of one placed stage. An index of -1 stands for a missing or non-integer
// one and falls outside the accepted range, so it is reported there; 0 nests also covers a field
// that is no list.
struct StageInfo {
    const LevelNode* node;
    int index = -1;
    size_t nests = 0;
};

// The first component of that type, or null. Malformed entries are passed over, and a "type" that
// is not a text simply compares unequal.
const json* ComponentOf(const LevelNode& node, const std::string& type) {
    for (const json* spec : node.Components())
        if (spec->is_object() && spec->contains("type") && (*spec)["type"] == type) return spec;
    return nullptr;
}

}  // namespace

// Works on a single template as well as on the world, since it compares a stage only with the
// nests it names. Fields of the wrong type are passed over, so one slip does not give two lines.
void LevelCounts::CheckShape(const LevelTree& tree, std::vector<std::string>& errors) {
    tree.ForEach([&](const LevelNode& node) {
        if (const json* stage = ComponentOf(node, "Stage")) {
            auto nests = stage->find("nests");
            if (nests == stage->end() || !nests->is_array()) return;  // the field's own problem
            if (nests->empty())
                Report(errors, node.path + ", field nests", "a stage needs at least one nest");
            for (size_t n = 0; n < nests->size(); ++n) {
                const LevelNode* nest = (*nests)[n].is_string()
                                            ? tree.Resolve(node, (*nests)[n].get<std::string>(), nullptr)
                                            : nullptr;
                const json* spec = nest != nullptr ? ComponentOf(*nest, "Nest") : nullptr;
                // The default iterator is only a filler for the null case: the test below checks
                // `spec` first and so does not compare it.
                auto index = spec != nullptr ? spec->find("index") : json::const_iterator();
                if (spec == nullptr || index == spec->end() || !index->is_number_integer()) continue;
                // With nests whose indexes are 0, 2, 1 the entry n = 1 finds index 2, is reported
                // as nests[1], and the walk stops there; nests[2] would only repeat the same swap.
                if (index->get<int>() != int(n)) {
                    Report(errors, node.path + ", field nests[" + std::to_string(n) + "]",
                           "the nest there has index " + std::to_string(index->get<int>()) +
                               "; nests are listed in index order from 0");
                    break;  // one line is enough to find the slip
                }
            }
        }
        if (const json* reception = ComponentOf(node, "Reception")) {
            auto places = reception->find("queuePositions");
            if (places != reception->end() && places->is_array() && places->size() < 2)
                Report(errors, node.path + ", field queuePositions",
                       "a reception needs at least 2 queue places (two birds arrive at once)");
        }
    });
}

// Goes from the world to the balance: stage indexes, the order of the references, list lengths,
// then each location in turn. It reads the top-level keys of `level` directly, so they must exist
// with the right types.
void LevelCounts::Check(const json& level, const LevelTree& world, const json& balance,
                        std::vector<std::string>& errors) {
    std::vector<StageInfo> stages;
    world.ForEach([&](const LevelNode& node) {
        if (const json* spec = ComponentOf(node, "Stage")) {
            StageInfo info{&node};
            if (auto i = spec->find("index"); i != spec->end() && i->is_number_integer())
                info.index = i->get<int>();
            if (auto n = spec->find("nests"); n != spec->end() && n->is_array()) info.nests = n->size();
            stages.push_back(info);
        }
    });
    // Holds pointers into `stages`, so that vector must not grow from here on.
    std::map<int, const StageInfo*> byIndex;
    const size_t before = errors.size();
    for (const StageInfo& s : stages) {
        // With 3 stages the range is 0..2. In range and without repeats, n stages must use each of
        // 0..n-1 exactly once, so no separate test for gaps is needed.
        if (s.index < 0 || s.index >= int(stages.size()))
            Report(errors, s.node->path + ", field index",
                   std::to_string(s.index) + " is outside 0.." + std::to_string(int(stages.size()) - 1));
        else if (!byIndex.emplace(s.index, &s).second)
            Report(errors, s.node->path + ", field index",
                   std::to_string(s.index) + " is used by " + byIndex[s.index]->node->path + " too");
    }
    // The reference list of stages goes in stage order (once the indexes themselves are sound).
    if (auto refs = level.find("references");
        errors.size() == before && refs != level.end() && refs->is_object()) {
        if (auto list = refs->find("stages"); list != refs->end() && list->is_array()) {
            // A wrong length does not end the check; the entries that are there are still compared
            // below.
            if (list->size() != stages.size())
                Report(errors, "references, field stages",
                       "lists " + Count(list->size(), "stage", "stages") + ", the world has " +
                           std::to_string(stages.size()));
            for (size_t i = 0; i < list->size(); ++i) {
                const LevelNode* n = (*list)[i].is_string()
                                         ? world.Resolve(world.Root(), (*list)[i].get<std::string>(), &world)
                                         : nullptr;
                // If entry 0 leads to a stage with index 1, stages[0] is reported. An entry that
                // leads to no object matches no stage here; the loader reports such paths itself.
                for (const StageInfo& s : stages)
                    if (s.node == n && s.index != int(i) && s.index >= 0)
                        Report(errors, "references, field stages[" + std::to_string(i) + "]",
                               s.node->path + " has index " + std::to_string(s.index) +
                                   "; the list goes in stage order");
            }
        }
    }

    const json& locations = level["locations"];
    const json& kinds = level["birdKinds"];
    json stagesParams, nestsParams, receptionsParams, managersParams, prices;
    bool ok = BalanceValue(balance, "stages_params", stagesParams, errors);
    // The call stands before `&& ok` on purpose: the other way round, the first missing list would
    // short-circuit the rest and hide their problems.
    ok = BalanceValue(balance, "nests_params", nestsParams, errors) && ok;
    ok = BalanceValue(balance, "receptions_params", receptionsParams, errors) && ok;
    ok = BalanceValue(balance, "stage_managers_params", managersParams, errors) && ok;
    ok = BalanceValue(balance, "locations_prices", prices, errors) && ok;
    if (!ok) return;

    // One line per way the balance's lists disagree with the level's locations.
    const size_t locationCount = locations.size();
    // Keyed by the wrong length, so lists that are wrong in the same way share a line. With 3
    // locations and two lists of 2 entries, the text ends "the balance has 2 in stages_params,
    // nests_params".
    std::map<size_t, std::string> wrongSizes;
    for (const auto& [key, list] : {std::pair<const char*, const json*>{"stages_params", &stagesParams},
                                    {"nests_params", &nestsParams},
                                    {"receptions_params", &receptionsParams},
                                    {"stage_managers_params", &managersParams},
                                    {"locations_prices", &prices}})
        if (list->size() != locationCount)
            wrongSizes[list->size()] += (wrongSizes[list->size()].empty() ? "" : ", ") + std::string(key);
    for (const auto& [size, keys] : wrongSizes)
        Report(errors, "locations",
               "the level has " + Count(locationCount, "location", "locations") + ", the balance has " +
                   std::to_string(size) + " in " + keys);

    const int placed = int(stages.size());
    // The first location sets the nest count that the others are measured against.
    const int firstNests = locations.empty() ? 0 : locations[0]["nestsPerStage"].get<int>();
    size_t drawnMost = 0;
    std::string drawnWhere;
    for (size_t l = 0; l < locationCount; ++l) {
        const std::string where = "locations[" + std::to_string(l) + "]";
        const int stageCount = locations[l]["stages"].get<int>();
        const int nestCount = locations[l]["nestsPerStage"].get<int>();
        // The balance is compared only when the level and the world agree, otherwise one wrong
        // stage count would bring up to four more lines with it.
        if (stageCount != placed) {
            Report(errors, where + ", field stages",
                   std::to_string(stageCount) + ", but the world places " +
                       Count(stages.size(), "stage", "stages"));
        } else {
            for (const auto& [key, list] :
                 {std::pair<const char*, const json*>{"stages_params", &stagesParams},
                  {"nests_params", &nestsParams},
                  {"receptions_params", &receptionsParams},
                  {"stage_managers_params", &managersParams}}) {
                if (l >= list->size()) continue;  // reported above
                const json& perStage = (*list)[l];
                if (!perStage.is_array() || int(perStage.size()) != stageCount)
                    Report(
                        errors, where + ", field stages",
                        std::to_string(stageCount) + ", but the balance " + key + "[" + std::to_string(l) +
                            "] has " +
                            (perStage.is_array() ? std::to_string(perStage.size()) : std::string("no list")));
            }
        }
        // The same stage objects serve every location.
        if (l > 0 && nestCount != firstNests) {
            // The rest of this location is skipped, as its nest prices would be measured against a
            // count already known to be wrong.
            Report(errors, where + ", field nestsPerStage",
                   std::to_string(nestCount) + ", but the stages are placed for locations[0]'s " +
                       std::to_string(firstNests));
            continue;
        }
        // Once is enough: a later location that gets this far has the same nest count as the
        // first.
        if (l == 0)
            for (const StageInfo& s : stages)
                if (s.nests > 0 && int(s.nests) != nestCount)
                    Report(errors, s.node->path + ", field nests",
                           Count(s.nests, "nest", "nests") + ", but locations[0].nestsPerStage is " +
                               std::to_string(nestCount));
        if (l < nestsParams.size() && nestsParams[l].is_array()) {
            for (size_t s = 0; s < nestsParams[l].size() && int(s) < stageCount; ++s) {
                const json& record = nestsParams[l][s];
                auto priced = record.is_object() ? record.find("nestsPrices") : record.end();
                size_t bought = priced != record.end() && priced->is_array() ? priced->size() : 0;
                // Nest 0 has no price, so 4 nests need 3 prices. A record without a price list
                // counts as 0 prices and fits only a stage with a single nest.
                if (int(bought) + 1 != nestCount)
                    Report(errors, where + ", field nestsPerStage",
                           std::to_string(nestCount) + ", but the balance nests_params[" + std::to_string(l) +
                               "][" + std::to_string(s) + "].nestsPrices prices " +
                               Count(bought, "nest", "nests") + " (and nest 0 is free)");
            }
        }
        if (l < receptionsParams.size() && receptionsParams[l].is_array()) {
            for (size_t s = 0; s < receptionsParams[l].size() && int(s) < stageCount; ++s) {
                const json& record = receptionsParams[l][s];
                auto priced = record.is_object() ? record.find("birdsPrices") : record.end();
                // One kind more than there are prices: 4 entries in birdsPrices mean 5 kinds for
                // that reception, and a missing list still means 1.
                size_t drawn = (priced != record.end() && priced->is_array() ? priced->size() : 0) + 1;
                // The strict comparison keeps the first place that reaches the maximum, and the
                // message below names that place.
                if (drawn > drawnMost) {
                    drawnMost = drawn;
                    drawnWhere = "receptions_params[" + std::to_string(l) + "][" + std::to_string(s) + "]";
                }
            }
        }
    }
    // A reception draws its kinds from the catalogue, and the bird draw offers three different ones.
    if (drawnMost > kinds.size())
        Report(errors, "birdKinds",
               Count(kinds.size(), "kind", "kinds") + ", but the balance " + drawnWhere + " draws " +
                   std::to_string(drawnMost) + " kinds for one reception");
    else if (kinds.size() < 3)
        Report(errors, "birdKinds",
               Count(kinds.size(), "kind", "kinds") + "; the bird draw needs at least 3");
}

}  // namespace pv
