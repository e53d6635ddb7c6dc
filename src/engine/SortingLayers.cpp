/*
 * Holds the process-wide table of layer names, where a name's index is its place from back to
 * front. Each replacement of the table raises a version number, and a Ref compares that number
 * with the one it last saw to know when its cached place is stale. Both ways of filling the table
 * leave "Default" in it, which Ref relies on as its fallback.
 */
#include "engine/SortingLayers.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.hpp"

namespace pv {
namespace {

struct Table {
    std::vector<std::string> names;
    // Starts at 1 because a new Ref holds 0, so its first Order() always looks the name up.
    unsigned version = 1;
};

std::vector<std::string> DefaultNames() {
    return {"Background", "Default", "Stage", "FlyingSchool", "UI", "MainOverlay", "Overlay"};
}

Table& TheTable() {
    static Table table{DefaultNames(), 1};
    return table;
}

}  // namespace

int SortingLayers::Ref::Order() const {
    unsigned version = Version();
    if (_version != version) {
        int found = Find(_name);
        // An unknown name caches the place of "Default", but the name itself is kept and tried
        // again after the next table change.
        _order = found >= 0 ? found : Find(kDefault);
        _version = version;
    }
    return _order;
}

const std::vector<std::string>& SortingLayers::Names() { return TheTable().names; }

void SortingLayers::Configure(const std::vector<std::string>& backToFront) {
    // Built aside and moved in at the end, so the argument may even be the current table from
    // Names().
    std::vector<std::string> names;
    for (const auto& name : backToFront) {
        if (name.empty()) {
            Log::Warning("[Render] Empty sorting layer name dropped");
            continue;
        }
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            Log::Warning("[Render] Sorting layer '" + name + "' listed twice; the first place is kept");
            continue;
        }
        names.push_back(name);
    }
    if (std::find(names.begin(), names.end(), kDefault) == names.end()) {
        Log::Warning("[Render] Sorting layers lack 'Default'; it is added at the back");
        // The front of the vector is the back of the drawing order, so the others move up by one:
        // {"A", "B"} becomes Default 0, A 1, B 2.
        names.insert(names.begin(), std::string(kDefault));
    }
    Table& table = TheTable();
    table.names = std::move(names);
    ++table.version;
}

bool SortingLayers::ConfigureFromJson(const nlohmann::json& value) {
    if (!value.is_array()) {
        Log::Error("[Render] Sorting layers must be an array of names; keeping the current table");
        return false;
    }
    // Gathered in full before Configure, so a bad entry late in the array leaves the table
    // untouched.
    std::vector<std::string> names;
    for (const auto& item : value) {
        if (!item.is_string()) {
            Log::Error("[Render] Sorting layer entry " + item.dump() +
                       " is not a name; keeping the current table");
            return false;
        }
        names.push_back(item.get<std::string>());
    }
    Configure(names);
    return true;
}

void SortingLayers::ResetToDefaults() {
    Table& table = TheTable();
    table.names = DefaultNames();
    // Without this, Refs would go on returning places in the replaced table.
    ++table.version;
}

int SortingLayers::Find(std::string_view name) {
    const auto& names = TheTable().names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

unsigned SortingLayers::Version() { return TheTable().version; }

}  // namespace pv
