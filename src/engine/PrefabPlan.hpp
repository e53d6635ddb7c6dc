#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Prefab.hpp"
#include "engine/Vector2.hpp"
#include "engine/Vector3.hpp"

namespace pv {

// An expanded object description read once, so that each copy made during play (a bird, a coin burst)
// costs the objects and their components and no walk, copy or lookup of the JSON around them. A
// component whose type has a compiler (ComponentFactory) and whose description reads without a
// problem is read once, here; the others are read by their builders at each copy, so a copy is
// configured exactly as PrefabLibrary::Build configures it. Once the caller has seen a copy built
// without a problem (MarkChecked), later copies skip the builders' check of field names.
//
// Compile() takes only descriptions that build without an error of their own (no template chain left,
// every placement field well formed, every component type known); for anything else it returns null
// and the caller builds from the JSON, which reports the problem as before. The plan points into the
// description, which must outlive it.
class PrefabPlan {
public:
    // `contextKey`: a member that marks an object whose components resolve their paths from it
    // ("$template"); the root always does.
    static std::unique_ptr<PrefabPlan> Compile(const nlohmann::json& description, const char* contextKey);

    // Builds a copy under `parent`. `newContext` gives the context of the root and of every object
    // marked with the context key; the others share their parent's. Returns the root.
    GameObject* Build(World& world, GameObject* parent,
                      const std::function<BuildContext&()>& newContext) const;

    // A copy was built without a problem; the descriptions are fixed, so every later copy would be too.
    void MarkChecked() { _checked = true; }
    bool Checked() const { return _checked; }

private:
    struct Part {
        const ComponentBuilder* builder = nullptr;
        const nlohmann::json* spec = nullptr;
        CompiledPart compiled;
    };
    struct Node {
        std::string name;
        bool ownContext = false;
        bool hasPosition = false, hasScale = false, hasRotation = false, hasLayer = false, hasActive = false;
        Vector3 position;
        Vector2 scale;
        float rotation = 0;
        int layer = 0;
        bool active = true;
        std::vector<Part> parts;
        std::vector<Node> children;
    };

    static bool Read(const nlohmann::json& d, const char* contextKey, Node& node);
    GameObject& Make(World& world, const Node& node, GameObject* parent, BuildContext* ctx,
                     const std::function<BuildContext&()>& newContext) const;

    Node _root;
    bool _checked = false;
};

}  // namespace pv
