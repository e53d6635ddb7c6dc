/*
 * Turns an expanded JSON description into a tree of nodes with its placement fields already
 * converted, then makes world objects from that tree as often as asked. Compile fills the nodes
 * through Read, which gives up at the first thing it cannot take; Build hands the root node to
 * Make, which recurses through the children. Nodes hold raw pointers to the component specs and to
 * the registered builders, so both must stay in place while the plan is used.
 */
#include "engine/PrefabPlan.hpp"

#include "engine/Transform.hpp"

namespace pv {

using nlohmann::json;

std::unique_ptr<PrefabPlan> PrefabPlan::Compile(const json& description, const char* contextKey) {
    auto plan = std::unique_ptr<PrefabPlan>(new PrefabPlan());
    if (!Read(description, contextKey, plan->_root)) return nullptr;
    // Set after Read, which assigns ownContext from the context key and would overwrite an earlier
    // value.
    plan->_root.ownContext = true;
    return plan;
}

bool PrefabPlan::Read(const json& d, const char* contextKey, Node& node) {
    if (!d.is_object() || d.contains("template")) return false;
    node.ownContext = d.contains(contextKey);
    if (auto it = d.find("name"); it == d.end())
        node.name = "Object";
    else if (it->is_string())
        node.name = it->get<std::string>();
    else
        return false;
    float v[3] = {0, 0, 0};
    if (auto it = d.find("position"); it != d.end()) {
        if (!prefab::ReadNumberArray(*it, 3, v)) return false;
        node.hasPosition = true;
        // Two or three numbers are accepted here, so [4, 5] gives (4, 5, 0).
        node.position = Vector3(v[0], v[1], it->size() > 2 ? v[2] : 0.0f);
    }
    if (auto it = d.find("scale"); it != d.end()) {
        // A single number scales both axes: 2 gives (2, 2).
        if (it->is_number())
            node.scale = Vector2(it->get<float>(), it->get<float>());
        else if (prefab::ReadNumberArray(*it, 2, v))
            node.scale = Vector2(v[0], v[1]);
        else
            return false;
        node.hasScale = true;
    }
    if (auto it = d.find("rotation"); it != d.end()) {
        if (!it->is_number()) return false;
        node.hasRotation = true;
        node.rotation = it->get<float>();
    }
    if (auto it = d.find("layer"); it != d.end()) {
        // The integer test comes first because get<int> throws on a string or an array. A layer
        // written as 3.0 is a float to the JSON library and is refused.
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() >= GameObject::kLayerCount)
            return false;
        node.hasLayer = true;
        node.layer = it->get<int>();
    }
    if (auto it = d.find("components"); it != d.end()) {
        if (!it->is_array()) return false;
        for (const auto& spec : *it) {
            if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) return false;
            const std::string& type = spec["type"].get_ref<const std::string&>();
            const ComponentBuilder* builder = ComponentFactory::Find(type);
            if (builder == nullptr) return false;
            const ComponentCompiler* compiler = ComponentFactory::FindCompiler(type);
            // The compiler may return an empty part for a spec it cannot read. That looks the same
            // as a type without a compiler, and Make then falls back to the builder and the spec.
            node.parts.push_back({builder, &spec, compiler != nullptr ? (*compiler)(spec) : CompiledPart()});
        }
    }
    // As the tree builder does: children that are not a list are passed over.
    if (auto it = d.find("children"); it != d.end() && it->is_array()) {
        node.children.resize(it->size());
        for (size_t i = 0; i < it->size(); ++i)
            if (!Read((*it)[i], contextKey, node.children[i])) return false;
    }
    if (auto it = d.find("active"); it != d.end()) {
        if (!it->is_boolean()) return false;
        node.hasActive = true;
        node.active = it->get<bool>();
    }
    return true;
}

GameObject* PrefabPlan::Build(World& world, GameObject* parent,
                              const std::function<BuildContext&()>& newContext) const {
    return &Make(world, _root, parent, nullptr, newContext);
}

GameObject& PrefabPlan::Make(World& world, const Node& node, GameObject* parent, BuildContext* ctx,
                             const std::function<BuildContext&()>& newContext) const {
    // ctx is a by-value pointer, so a marked child switches context for its own subtree only and
    // its later siblings still get the parent's.
    if (ctx == nullptr || node.ownContext) {
        ctx = &newContext();
        ctx->SetFieldsChecked(_checked);
    }
    GameObject& object = world.CreateObject(node.name, parent);
    // The first object made with a fresh context becomes its root, before any part receives that
    // context to resolve paths.
    if (ctx->Root() == nullptr) ctx->SetRoot(&object);
    Transform& transform = object.GetTransform();
    if (node.hasPosition) transform.SetLocalPosition(node.position);
    if (node.hasScale) transform.SetLocalScale(node.scale);
    if (node.hasRotation) transform.SetLocalRotation(node.rotation);
    if (node.hasLayer) object.SetLayer(node.layer);
    for (const Part& part : node.parts) {
        if (part.compiled)
            part.compiled(object, *ctx);
        else
            (*part.builder)(object, *part.spec, *ctx);
    }
    for (const Node& child : node.children) Make(world, child, &object, ctx, newContext);
    // Last, so the parts exist before the object may be hidden.
    if (node.hasActive) object.SetActive(node.active);
    return object;
}

}  // namespace pv
