/*
 * Turns object descriptions that use templates into plain ones, from JSON to JSON. Load keeps the
 * raw templates and has to come first. Expand copies a description and hands it to ExpandInto,
 * which folds the chain of templates into the object, fills the placeholders, settles the layer
 * and then calls itself for the children. A Budget, fresh for each Expand, travels down with it to
 * bound the number of objects and their depth and to spot templates used inside themselves.
 * Problems go to the caller's list, and an expansion that added a line yields no result.
 */
#include "game/world/LevelTemplates.hpp"

#include <set>

#include "engine/ObjectLayers.hpp"

namespace pv {
namespace {

using nlohmann::json;

void Report(std::vector<std::string>& errors, const std::string& where, const std::string& problem) {
    errors.push_back("[Level] " + where + ": " + problem);
}

// Objects of "override" replace members of the template one level at a time; anything else replaces.
void Merge(json& target, const json& patch) {
    // Lists count as anything else and are replaced whole. With {"a": {"x": 1, "y": 2}} as target,
    // the patch {"a": {"y": 3}} leaves x at 1 and sets y to 3.
    if (!patch.is_object() || !target.is_object()) {
        target = patch;
        return;
    }
    for (auto it = patch.begin(); it != patch.end(); ++it) Merge(target[it.key()], it.value());
}

// A parameter's value as it reads inside a longer text; false for lists and objects.
bool AsText(const json& value, std::string& out) {
    if (value.is_string())
        out = value.get<std::string>();
    else if (value.is_number_integer() || value.is_boolean())
        out = value.dump();
    else if (value.is_number())
        out = value.dump();
    else
        return false;
    return true;
}

// Fills the ${name} placeholders of one object from its parameters. An unknown name is reported
// once per instance, however often it occurs. It keeps references, so params and where must
// outlive it.
class Substitution {
public:
    Substitution(const json& params, const std::string& where, std::vector<std::string>& errors)
        : _params(params), _where(where), _errors(errors) {}

    // Walks values only; member names are left as they are. A value just put in is not scanned
    // again in this pass.
    void Apply(json& value) {
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it) Apply(it.value());
        } else if (value.is_array()) {
            for (auto& item : value) Apply(item);
        } else if (value.is_string()) {
            ApplyToText(value);
        }
    }

private:
    void ApplyToText(json& value) {
        const std::string text = value.get<std::string>();
        if (text.find("${") == std::string::npos) return;
        // A text that is one placeholder takes the value itself, number or text.
        if (text.size() > 3 && text.compare(0, 2, "${") == 0 && text.back() == '}' &&
            text.find('}') == text.size() - 1) {
            // Drops two characters in front and the brace behind: ${wait} has 7, so 4 are taken
            // from index 2. The value keeps its JSON type, so even a list or an object can be
            // passed this way.
            const std::string name = text.substr(2, text.size() - 3);
            if (const json* v = Find(name)) value = *v;
            return;
        }
        std::string out;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t open = text.find("${", pos);
            size_t close = open == std::string::npos ? open : text.find('}', open);
            // Without a further complete placeholder the rest is copied as it stands, so "a ${b"
            // stays unchanged.
            if (open == std::string::npos || close == std::string::npos) {
                out += text.substr(pos);
                break;
            }
            out += text.substr(pos, open - pos);
            const std::string name = text.substr(open + 2, close - open - 2);
            std::string piece;
            if (const json* v = Find(name)) {
                if (AsText(*v, piece))
                    out += piece;
                else
                    Report(
                        _errors, _where,
                        "parameter \"" + name + "\" is a list or an object and cannot stand inside a text");
            }
            pos = close + 1;
        }
        value = out;
    }

    const json* Find(const std::string& name) {
        auto it = _params.find(name);
        if (it != _params.end()) return &*it;
        if (_unknown.insert(name).second) Report(_errors, _where, "unknown parameter \"${" + name + "}\"");
        return nullptr;
    }

    const json& _params;
    const std::string& _where;
    std::vector<std::string>& _errors;
    std::set<std::string> _unknown;
};

}  // namespace

bool LevelTemplates::Load(const json& templates, std::vector<std::string>& errors) {
    _raw.clear();
    if (!templates.is_object()) {
        Report(errors, "templates", "must be an object of template name -> object description");
        return false;
    }
    bool ok = true;
    for (auto it = templates.begin(); it != templates.end(); ++it) {
        if (!it.value().is_object()) {
            Report(errors, "templates/" + it.key(), "must be an object description");
            ok = false;
            continue;
        }
        if (it.value().contains("abstract") && !it.value()["abstract"].is_boolean()) {
            Report(errors, "templates/" + it.key() + ", field abstract", "must be true or false");
            ok = false;
        }
        // Reached also when the abstract flag is of the wrong kind, so uses of this template are
        // not reported as unknown on top.
        _raw[it.key()] = it.value();
    }
    return ok;
}

// Looks only at the template's own flag: one made from an abstract template is not abstract unless
// it says so itself. An unknown name gives false.
bool LevelTemplates::IsAbstract(const std::string& name) const {
    auto it = _raw.find(name);
    return it != _raw.end() && it->second.contains("abstract") && it->second["abstract"] == true;
}

std::vector<std::string> LevelTemplates::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, description] : _raw) out.push_back(name);
    return out;
}

std::optional<json> LevelTemplates::Expand(const json& description, const std::string& parentPath,
                                           int inheritedLayer, std::vector<std::string>& errors,
                                           Uses* uses) const {
    json d = description;
    // Bad placeholders are reported without ExpandInto returning false, so the line count is
    // compared as well.
    const size_t before = errors.size();
    Budget budget;
    // The true marks the outermost description: no template around it can have filled its
    // placeholders, so they are looked at even when it has no params.
    if (!ExpandInto(d, parentPath, inheritedLayer, true, errors, uses, budget) || errors.size() != before)
        return std::nullopt;
    return d;
}

std::optional<json> LevelTemplates::ExpandTemplate(const std::string& name, std::vector<std::string>& errors,
                                                   Uses* uses) const {
    if (!Has(name)) {
        Report(errors, "templates", "unknown template \"" + name + "\"");
        return std::nullopt;
    }
    // Named after the template, so lines say "templates/robin/Main" and birds are named by kind.
    return Expand(json{{"template", name}, {"name", name}}, "templates", -1, errors, uses);
}

// Climbs from the template to what it is made from and returns the first abstract one, not
// counting the name itself; empty when there is none. The limit of eight steps also ends a chain
// that runs in a circle.
std::string LevelTemplates::AbstractBase(const std::string& name) const {
    std::string current = name;
    for (int depth = 0; depth < 8; ++depth) {
        auto it = _raw.find(current);
        if (it == _raw.end() || !it->second.contains("template") || !it->second["template"].is_string())
            return "";
        current = it->second["template"].get<std::string>();
        if (IsAbstract(current)) return current;
    }
    return "";
}

// Rewrites d in place and can leave it half done when it returns false, so the caller must drop it
// then. inheritedLayer is -1 when no object above set a layer; uses may be null.
bool LevelTemplates::ExpandInto(json& d, const std::string& parentPath, int inheritedLayer, bool levelScope,
                                std::vector<std::string>& errors, Uses* uses, Budget& budget) const {
    auto placeName = [&](const json& desc) {
        auto it = desc.find("name");
        // As the builder names it: "Object" when the description gives no name.
        const std::string name = it == desc.end()  ? std::string("Object")
                                 : it->is_string() ? it->get<std::string>()
                                                   : std::string("?");
        return parentPath.empty() ? name : parentPath + "/" + name;
    };
    if (!d.is_object()) {
        Report(errors, parentPath.empty() ? "?" : parentPath + "/?",
               "an object description must be a JSON object");
        return false;
    }
    if (++budget.objects > kMaxObjects) {
        Report(errors, placeName(d),
               "the level makes more than " + std::to_string(kMaxObjects) + " objects here; refused");
        return false;
    }
    if (budget.nesting >= kMaxNesting) {
        Report(errors, placeName(d),
               "objects nest more than " + std::to_string(kMaxNesting) + " deep; refused");
        return false;
    }
    json params = json::object();
    if (auto it = d.find("params"); it != d.end()) {
        if (!it->is_object()) {
            Report(errors, placeName(d) + ", field params", "must be an object of name -> value");
            return false;
        }
        params = *it;
    }
    std::string placed;
    std::vector<std::string> chain;
    // Each round puts the template in the place of d, with the values of d laid over it, and goes
    // on while that template is itself made from another.
    for (int depth = 0; d.contains("template"); ++depth) {
        const json& t = d["template"];
        if (!t.is_string()) {
            Report(errors, placeName(d) + ", field template", "must be the name of a template");
            return false;
        }
        const std::string name = t.get<std::string>();
        auto found = _raw.find(name);
        if (found == _raw.end()) {
            Report(errors, placeName(d), "unknown template \"" + name + "\"");
            return false;
        }
        // Eight rounds are allowed, depth 0 to 7. This also ends a template made from itself,
        // which the search below cannot see because chain is not in budget.open yet.
        if (depth >= 8) {
            Report(errors, placeName(d), "templates nest too deep at \"" + name + "\"");
            return false;
        }
        // budget.open lists the templates whose children are being expanded now. With nest and
        // bird open, another nest gives the loop nest -> bird -> nest.
        for (size_t i = 0; i < budget.open.size(); ++i) {
            if (budget.open[i] != name) continue;
            std::string loop;
            for (size_t k = i; k < budget.open.size(); ++k) loop += budget.open[k] + " -> ";
            Report(errors, placeName(d),
                   "template \"" + name + "\" is used inside itself (" + loop + name + ")");
            return false;
        }
        chain.push_back(name);
        // Only the template named directly by the object must not be abstract; those further down
        // the chain may be.
        if (placed.empty()) {
            placed = name;
            if (IsAbstract(name)) {
                Report(errors, placeName(d),
                       "template \"" + name + "\" is abstract: place a template made from it");
                return false;
            }
        }
        json base = found->second;
        if (auto p = base.find("params"); p != base.end()) {
            if (!p->is_object()) {
                Report(errors, "templates/" + name + ", field params", "must be an object of name -> value");
                return false;
            }
            // Only names still absent are taken, so the value nearest the use wins: size 2 at the
            // use beats size 1 in the template.
            for (auto it = p->begin(); it != p->end(); ++it)
                if (!params.contains(it.key())) params[it.key()] = it.value();
        }
        // Besides params, only these members, override and children carry over from the use; other
        // parts of the template are changed through override.
        for (const char* key : {"name", "position", "scale", "rotation", "active", "layer"})
            if (d.contains(key)) base[key] = d[key];
        // Runs after the placement members and before the children, so override wins over
        // position, and a list of children it sets is still extended by the use's own.
        if (d.contains("override")) Merge(base, d["override"]);
        if (auto c = d.find("children"); c != d.end() && c->is_array())
            for (const auto& child : *c) base["children"].push_back(child);
        base.erase("params");
        base.erase("abstract");
        d = std::move(base);
    }
    const std::string path = placeName(d);
    if (d.contains("name") && !d["name"].is_string()) {
        Report(errors, path + ", field name", "must be a text");
        return false;
    }
    if (!placed.empty() && uses != nullptr) (*uses)[path] = placed;
    if (placed.empty() && d.contains("override")) {
        Report(errors, path + ", field override", "only a template use can override");
        return false;
    }
    // These go before the placeholders are filled, or texts inside them would be filled and
    // checked too. The fill reaches into the children, params of nested uses included, which is
    // how a template hands its values on.
    d.erase("params");
    d.erase("override");
    d.erase("abstract");
    // The placeholders of a literal part were filled by the template that holds it.
    if (levelScope || !placed.empty() || !params.empty()) Substitution(params, path, errors).Apply(d);

    int layer = inheritedLayer;
    if (auto it = d.find("layer"); it != d.end()) {
        if (it->is_string()) {
            layer = ObjectLayers::NameToLayer(it->get<std::string>());
            if (layer < 0) {
                Report(errors, path + ", field layer",
                       "unknown object layer \"" + it->get<std::string>() + "\"");
                return false;
            }
            *it = layer;
        } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
            layer = it->get<int>();
        } else {
            Report(errors, path + ", field layer",
                   "must be an object layer name or a whole number from 0 to 31");
            return false;
        }
    } else if (layer >= 0) {
        // Written out so the result no longer depends on the parent; at -1 the object stays
        // without a layer.
        d["layer"] = layer;
    }
    if (!placed.empty()) d[kRootKey] = placed;

    if (auto c = d.find("children"); c != d.end()) {
        if (!c->is_array()) {
            Report(errors, path + ", field children", "must be a list");
            return false;
        }
        bool ok = true;
        // Open only while the children are expanded, so a template may be used side by side but
        // not inside itself.
        budget.open.insert(budget.open.end(), chain.begin(), chain.end());
        ++budget.nesting;
        for (auto& child : *c) {
            // The call stands before && ok so that later children are still expanded and report
            // their problems after one has failed.
            ok = ExpandInto(child, path, layer, false, errors, uses, budget) && ok;
            // Past the budget every further part would only add the same line.
            if (budget.objects > kMaxObjects) break;
        }
        --budget.nesting;
        budget.open.resize(budget.open.size() - chain.size());
        return ok;
    }
    return true;
}

}  // namespace pv
