/*
 * Mirrors an expanded level description as a tree of nodes and finds nodes in it by
 * slash-separated path. The tree is built once, from the top down, because a child's path and
 * template root derive from its parent. Nodes copy only their name and path; the rest points into
 * the JSON or at other nodes. A lookup picks a starting node, then descends one name at a time.
 */
#include "game/world/LevelTree.hpp"

#include "game/world/LevelTemplates.hpp"

namespace pv {
namespace {

using nlohmann::json;

// Malformed input still yields a node with a usable path: a non-object or a name that is not text
// becomes "?", a missing name "Object".
std::unique_ptr<LevelNode> MakeNode(const json& description, const LevelNode* parent,
                                    const std::string& parentPath) {
    auto node = std::make_unique<LevelNode>();
    node->description = &description;
    node->parent = parent;
    node->name = !description.is_object()          ? std::string("?")
                 : !description.contains("name")   ? std::string("Object")
                 : description["name"].is_string() ? description["name"].get<std::string>()
                                                   : std::string("?");
    node->path = parentPath.empty() ? node->name : parentPath + "/" + node->name;
    // A template use opens a new scope; other nodes inherit their parent's. With "$template" on
    // World/Stages/Stage 0, its child Reception gets Stage 0 as root, while Stages keeps World.
    const bool isRoot =
        parent == nullptr || (description.is_object() && description.contains(LevelTemplates::kRootKey));
    node->root = isRoot ? node.get() : parent->root;
    if (description.is_object()) {
        if (auto c = description.find("children"); c != description.end() && c->is_array())
            for (const auto& child : *c) node->children.push_back(MakeNode(child, node.get(), node->path));
    }
    return node;
}

// Among siblings of the same name the first wins. For "A/B" from 0, the slash at 1 gives the step
// "A", then `from` becomes 2 and "B" is the last step.
const LevelNode* Walk(const LevelNode* node, const std::string& path, size_t from) {
    while (node != nullptr && from < path.size()) {
        size_t slash = path.find('/', from);
        const std::string step =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        const LevelNode* next = nullptr;
        for (const auto& child : node->children) {
            if (child->name == step) {
                next = child.get();
                break;
            }
        }
        node = next;
        if (slash == std::string::npos) break;
        from = slash + 1;
        if (from == path.size()) return nullptr;  // a trailing slash names nothing
    }
    return node;
}

void Visit(const LevelNode& node, const std::function<void(const LevelNode&)>& visit) {
    visit(node);
    for (const auto& child : node.children) Visit(*child, visit);
}

}  // namespace

std::vector<const json*> LevelNode::Components() const {
    std::vector<const json*> out;
    if (!description->is_object()) return out;
    if (auto c = description->find("components"); c != description->end() && c->is_array())
        for (const auto& spec : *c) out.push_back(&spec);
    return out;
}

bool LevelNode::HasComponent(const std::string& type) const {
    // The contains check must come first: [] on const JSON with a missing key is undefined.
    for (const json* spec : Components())
        if (spec->is_object() && spec->contains("type") && (*spec)["type"] == type) return true;
    return false;
}

LevelTree::LevelTree(const json& description, const std::string& parentPath)
    : _root(MakeNode(description, nullptr, parentPath)) {}

const LevelNode* LevelTree::Resolve(const LevelNode& from, const std::string& path,
                                    const LevelTree* world) const {
    if (path.empty()) return from.root;
    if (path[0] != '/') return Walk(from.root, path, 0);
    if (world == nullptr) return nullptr;
    const LevelNode& top = world->Root();
    size_t slash = path.find('/', 1);
    // In "/World/Stages" the slash is at 6, so the 5 characters from position 1 are compared with
    // the top's name.
    if (path.compare(1, slash == std::string::npos ? std::string::npos : slash - 1, top.name) != 0)
        return nullptr;
    return slash == std::string::npos ? &top : Walk(&top, path, slash + 1);
}

void LevelTree::ForEach(const std::function<void(const LevelNode&)>& visit) const { Visit(*_root, visit); }

}  // namespace pv
