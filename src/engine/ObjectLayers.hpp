#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace pv {

class GameObject;

// Names for the 32 object layers (one table for the process) and the masks built from them. Cameras
// show, and point queries hit, the objects whose layer is in their mask.
class ObjectLayers {
public:
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr std::uint32_t kNothing = 0u;

    static constexpr std::uint32_t MaskOf(int layer) {
        return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
    }
    static constexpr bool InMask(int layer, std::uint32_t mask) { return (MaskOf(layer) & mask) != 0; }

    // The layer of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or one out of range.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; unknown names are logged and left out.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

    // Out of range or a name already used by another layer is logged and refused.
    static bool SetName(int layer, std::string name);
    // An array of names indexed by layer (null or "" for an unnamed one) or an object from name to
    // layer; either replaces the table. Bad entries are logged and skipped; a value of another type is
    // logged and leaves the table alone.
    static bool ConfigureFromJson(const nlohmann::json& value);
    // Only layer 0, "Default", is named.
    static void ResetToDefaults();

    // The object and everything below it, hidden parts included.
    static void SetLayerRecursively(GameObject& object, int layer);
};

}  // namespace pv
