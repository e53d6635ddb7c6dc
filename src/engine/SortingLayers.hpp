#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pv {

// The named sorting layers, from the back to the front: one table for the process. Renderers name
// their layer and sort by its place in the table, so the table can be loaded from data after they
// were made.
class SortingLayers {
public:
    static constexpr std::string_view kDefault = "Default";

    // A layer named by a renderer, a sorting group or a mask: the place is looked up again only after
    // the table changes.
    class Ref {
    public:
        Ref() = default;
        explicit Ref(std::string name) : _name(std::move(name)) {}
        const std::string& Name() const { return _name; }
        // The place in the table; a name the table does not know sorts with "Default".
        int Order() const;

    private:
        std::string _name{kDefault};
        mutable int _order = 0;
        mutable unsigned _version = 0;
    };

    // The layers from the back to the front.
    static const std::vector<std::string>& Names();
    // Replaces the table. Empty and repeated names are logged and dropped; "Default" is added at the
    // back when missing, because every renderer starts on it.
    static void Configure(const std::vector<std::string>& backToFront);
    // The same from an array of strings; anything else is logged and the table is kept.
    static bool ConfigureFromJson(const nlohmann::json& value);
    // Background, Default, Stage, FlyingSchool, UI, MainOverlay, Overlay.
    static void ResetToDefaults();

    // The place of a layer, or -1 when the table has no such name.
    static int Find(std::string_view name);
    // Changes with every Configure.
    static unsigned Version();
};

}  // namespace pv
