/*
 * Keeps one process-wide table of layer names and translates between names, layer numbers and bit
 * masks. Names are written through SetName, which refuses a non-empty name held by another layer,
 * so a lookup has a single answer. ConfigureFromJson first resets the table and then feeds its
 * entries to SetName in turn, so each entry is checked against those before it. No lock guards the
 * table.
 */
#include "engine/ObjectLayers.hpp"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"

namespace pv {
namespace {

using Names = std::array<std::string, GameObject::kLayerCount>;

Names DefaultNames() {
    Names names;
    names[0] = "Default";
    return names;
}

// Built on first use, so callers that run during static initialisation find it ready.
Names& TheNames() {
    static Names names = DefaultNames();
    return names;
}

}  // namespace

int ObjectLayers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings; without this test "" would match the first of them, layer
    // 1 in the default table.
    if (name.empty()) return -1;
    const Names& names = TheNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& ObjectLayers::LayerToName(int layer) {
    static const std::string kNone;
    if (layer < 0 || layer >= GameObject::kLayerCount) return kNone;
    // The reference points into the live table, so a later SetName or reset changes what it reads.
    return TheNames()[static_cast<std::size_t>(layer)];
}

std::uint32_t ObjectLayers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("[Render] Unknown object layer '" + std::string(name) + "' left out of a mask");
            continue;
        }
        // With "Default" at 0 and another name at 3 the mask is 1 | 8 = 9.
        mask |= MaskOf(layer);
    }
    return mask;
}

bool ObjectLayers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= GameObject::kLayerCount) {
        Log::Warning("[Render] Object layer " + std::to_string(layer) + " out of range 0..31; '" + name +
                     "' not named");
        return false;
    }
    // An empty name finds -1 and passes, which clears the layer's name; a layer may also be given
    // its own name again.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Warning("[Render] Object layer name '" + name + "' already names layer " +
                     std::to_string(existing));
        return false;
    }
    TheNames()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

bool ObjectLayers::ConfigureFromJson(const nlohmann::json& value) {
    if (!value.is_array() && !value.is_object()) {
        Log::Error("[Render] Object layers must be an array of names or an object of layer numbers");
        return false;
    }
    // Comes after the type check, so a refused value keeps the old names. "Default" is back on
    // layer 0 before the entries are read, so giving it to another layer is refused until layer 0
    // is renamed.
    ResetToDefaults();
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            const auto& item = value[i];
            if (item.is_null()) continue;
            if (!item.is_string()) {
                Log::Warning("[Render] Object layer " + std::to_string(i) + " name " + item.dump() +
                             " is not a string; skipped");
                continue;
            }
            std::string name = item.get<std::string>();
            if (!name.empty()) SetName(static_cast<int>(i), std::move(name));
        }
    } else {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!it.value().is_number_integer()) {
                Log::Warning("[Render] Object layer '" + it.key() + "' has no whole layer number; skipped");
                continue;
            }
            // Read wide and range-checked before narrowing: 4294967296 cast straight to int would
            // become layer 0.
            long long layer = it.value().get<long long>();
            if (layer < 0 || layer >= GameObject::kLayerCount) {
                Log::Warning("[Render] Object layer " + std::to_string(layer) + " out of range 0..31; '" +
                             it.key() + "' not named");
                continue;
            }
            SetName(static_cast<int>(layer), it.key());
        }
    }
    return true;
}

void ObjectLayers::ResetToDefaults() { TheNames() = DefaultNames(); }

void ObjectLayers::SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    if (object.Layer() != layer) return;  // refused and logged once
    for (std::size_t i = 0; i < object.ChildCount(); ++i) SetLayerRecursively(object.Child(i), layer);
}

}  // namespace pv
