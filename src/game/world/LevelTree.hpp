#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pv {

// One object of an expanded level description, before anything is built.
struct LevelNode {
    std::string name;
    // For the lines that report a problem: "World/Stages/Stage 0/Reception".
    std::string path;
    const nlohmann::json* description = nullptr;
    const LevelNode* parent = nullptr;
    // The template use (or the level) this object belongs to: its components' paths start there.
    const LevelNode* root = nullptr;
    std::vector<std::unique_ptr<LevelNode>> children;

    // The component descriptions of this object, in order.
    std::vector<const nlohmann::json*> Components() const;
    bool HasComponent(const std::string& type) const;
};

// The objects of an expanded description as a tree, so references can be checked by path before the
// world is built. The description must outlive the tree.
class LevelTree {
public:
    // `parentPath` prefixes the paths in lines ("" for a top-level object).
    LevelTree(const nlohmann::json& description, const std::string& parentPath);

    const LevelNode& Root() const { return *_root; }

    // The object a component on `from` names: relative to from's template root ("" is the root
    // itself), or from the top of the world with a leading "/", looked up in `world` (which may be this
    // tree). Null when there is none.
    const LevelNode* Resolve(const LevelNode& from, const std::string& path, const LevelTree* world) const;

    // Every object, depth first in child order.
    void ForEach(const std::function<void(const LevelNode&)>& visit) const;

private:
    std::unique_ptr<LevelNode> _root;
};

}  // namespace pv
