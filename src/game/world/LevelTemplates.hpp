#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace pv {

// The templates of the level as written, and their expansion into plain object descriptions that the
// PrefabLibrary builds as they are:
//   - "template" chains, with the placement's name/position/scale/rotation/active/layer, its
//     "override" (merged member by member) and its extra "children" applied on top;
//   - "params": every "${name}" in the texts of the template's own body becomes the value (a text that
//     is only "${name}" takes the value's type, so "index": "${index}" becomes a number). A
//     template's params are defaults; the placement's win;
//   - object layers by name ("layer": "Scrollable"), and a layer passed down to every part that does
//     not name its own.
// Each expanded template use keeps its name under "$template": the root against which the paths of
// its components are resolved.
class LevelTemplates {
public:
    static constexpr const char* kRootKey = "$template";
    // Bounds of one expansion: objects inside objects, and objects made in all. The shipped level is
    // 9 deep and makes well under a thousand objects per expansion.
    static constexpr int kMaxNesting = 48;
    static constexpr size_t kMaxObjects = 20000;

    // Takes the "templates" object of the level. False, with a line per problem, when it is malformed.
    bool Load(const nlohmann::json& templates, std::vector<std::string>& errors);

    bool Has(const std::string& name) const { return _raw.count(name) != 0; }
    // A template marked "abstract": true is only a base for others and is never built by itself.
    bool IsAbstract(const std::string& name) const;
    std::vector<std::string> Names() const;

    // Where each template use went: its path ("World/Stages/Stage 0") -> the template's name.
    using Uses = std::map<std::string, std::string>;

    // The description with every template use below it expanded; nullopt when a problem was reported.
    // `parentPath` names the parent in the lines ("World/Stages"); `inheritedLayer` is -1 for none.
    std::optional<nlohmann::json> Expand(const nlohmann::json& description, const std::string& parentPath,
                                         int inheritedLayer, std::vector<std::string>& errors,
                                         Uses* uses = nullptr) const;
    // The named template expanded as it is built by itself, its root named after it ("templates/nest").
    std::optional<nlohmann::json> ExpandTemplate(const std::string& name, std::vector<std::string>& errors,
                                                 Uses* uses = nullptr) const;
    // The nearest abstract template the named one is made from, or "".
    std::string AbstractBase(const std::string& name) const;

private:
    // What one expansion has used so far, and the templates it is inside of (a template listed among
    // its own parts, directly or through others, would expand for ever).
    struct Budget {
        std::vector<std::string> open;
        int nesting = 0;
        size_t objects = 0;
    };

    bool ExpandInto(nlohmann::json& d, const std::string& parentPath, int inheritedLayer, bool levelScope,
                    std::vector<std::string>& errors, Uses* uses, Budget& budget) const;

    std::map<std::string, nlohmann::json> _raw;
};

}  // namespace pv
