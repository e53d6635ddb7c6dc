/*
 * Turns a level's JSON into live game objects, and keeps what play needs afterwards: templates,
 * bird kinds, locations, named objects and art names. A load runs through gates, from top-level
 * types, layers and controllers over template expansion, schema and counts to a trial build aside
 * and the real build, and a gate that finds problems refuses the level before the next one starts.
 * The results sit in one shared state that each load clears first and that a refusal clears again,
 * so the accessors show either a complete level or nothing. Instantiate then makes further copies
 * from the stored templates during play.
 */
#include "game/world/LevelLoader.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/AnimatorControllerLibrary.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Log.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/PrefabPlan.hpp"
#include "engine/Resources.hpp"
#include "engine/SortingLayers.hpp"
#include "engine/World.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/world/LevelCounts.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/LevelTemplates.hpp"
#include "game/world/LevelTree.hpp"

namespace pv {
namespace {

using nlohmann::json;

// Everything a load leaves behind, in one value, so that Reset can drop it with a single
// assignment. A new field added here is cleared along with the rest.
struct Loaded {
    bool loaded = false;
    PrefabLibrary library;
    // The templates read once for the copies made during play; one missing is built from its JSON.
    std::map<std::string, std::unique_ptr<PrefabPlan>> plans;
    std::vector<std::string> birdKinds;
    std::vector<LevelLocation> locations;
    // Handles rather than pointers, because the objects can be destroyed during play while their
    // names stay registered.
    std::map<std::string, std::vector<Handle<GameObject>>> references;
    std::vector<std::string> artFiles;
};

// One instance for the program, created on first use, so it does not depend on the order in which
// other static objects are set up.
Loaded& State() {
    static Loaded state;
    return state;
}

// SplitLine below depends on this layout: the path ends at the first ", field " or ": ".
void Report(std::vector<std::string>& errors, const std::string& where, const std::string& problem) {
    errors.push_back("[Level] " + where + ": " + problem);
}

// Builds an expanded description with one context per template use, so the paths in each use start at
// that use's own root while "/" paths reach anything in the world.
class TreeBuilder {
public:
    // Only references are kept, so the world and the library must outlive the builder.
    TreeBuilder(World& world, const PrefabLibrary& library) : _world(world), _library(library) {}

    // Builds the object, then its children, then applies "active". A node that carries the root
    // key starts a template use and gets a context of its own, which its children inherit until
    // another such node appears.
    GameObject* Build(const json& d, GameObject* parent, BuildContext* ctx = nullptr) {
        if (ctx == nullptr || d.contains(LevelTemplates::kRootKey)) {
            _contexts.push_back(std::make_unique<BuildContext>(_world, &_library));
            ctx = _contexts.back().get();
        }
        // A copy without its children is handed to the library, so that the recursion below builds
        // them and can switch context at nested templates. "active" is held back for the end, and
        // the root key is only a marker for this builder.
        json shallow = json::object();
        for (auto it = d.begin(); it != d.end(); ++it)
            if (it.key() != "children" && it.key() != "active" && it.key() != LevelTemplates::kRootKey)
                shallow[it.key()] = it.value();
        GameObject* object = _library.Build(shallow, parent, *ctx);
        // Without the object its children have no parent, so the whole branch is dropped.
        if (object == nullptr) return nullptr;
        if (_first == nullptr) _first = object;
        if (auto c = d.find("children"); c != d.end() && c->is_array())
            for (const auto& child : *c) Build(child, object, ctx);
        // Last, so the parts exist before the object may be hidden.
        if (auto a = d.find("active"); a != d.end()) {
            if (a->is_boolean())
                object->SetActive(a->get<bool>());
            else
                ctx->Error(*object, "active", "must be true or false");
        }
        return object;
    }

    // The same from a template read once.
    GameObject* Build(const PrefabPlan& plan, GameObject* parent) {
        // The plan asks for contexts through this callback, and they join the same list, so Finish
        // treats both ways of building alike.
        GameObject* object = plan.Build(_world, parent, [this]() -> BuildContext& {
            _contexts.push_back(std::make_unique<BuildContext>(_world, &_library));
            return *_contexts.back();
        });
        if (_first == nullptr) _first = object;
        return object;
    }

    // Runs the references' fix-ups once everything exists; the problems of every context, in order.
    std::vector<std::string> Finish() {
        // Call it once after the last Build. All fix-ups run before any errors are collected,
        // because a fix-up can add errors of its own.
        std::vector<std::string> errors;
        for (auto& ctx : _contexts) ctx->RunFixUps();
        for (auto& ctx : _contexts) errors.insert(errors.end(), ctx->Errors().begin(), ctx->Errors().end());
        return errors;
    }

    GameObject* First() const { return _first; }

private:
    World& _world;
    const PrefabLibrary& _library;
    // Held by pointer because Build passes raw context pointers down its recursion while the
    // vector grows; contexts stored by value would move and leave those pointers dangling.
    std::vector<std::unique_ptr<BuildContext>> _contexts;
    GameObject* _first = nullptr;
};

bool IsNonEmptyText(const json& v) { return v.is_string() && !v.get<std::string>().empty(); }

// Works in two rounds: first that each field exists with the right type, then what the lists
// contain. The second round and the later load steps index into the fields directly, so they rely
// on the first.
bool CheckTopLevel(const json& level, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    if (!level.is_object()) {
        Report(errors, "level", "must be a JSON object");
        return false;
    }
    // Takes the JSON type test as a member pointer, so each required field is one call and a
    // missing field reads differently from one of the wrong type.
    auto require = [&](const char* key, bool (json::*is)() const noexcept, const char* what) {
        auto it = level.find(key);
        if (it == level.end())
            Report(errors, std::string("level, field ") + key, "missing");
        else if (!((*it).*is)())
            Report(errors, std::string("level, field ") + key, std::string("must be ") + what);
    };
    require("locations", &json::is_array, "a list of {\"name\", \"stages\", \"nestsPerStage\"}");
    require("birdKinds", &json::is_array, "a list of bird kind ids");
    require("sortingLayers", &json::is_array, "a list of sorting layer names, back to front");
    require("objectLayers", &json::is_object, "an object of layer name -> number");
    require("templates", &json::is_object, "an object of template name -> description");
    require("world", &json::is_object, "the description of the world's root object");
    require("references", &json::is_object, "an object of name -> path");
    if (level.contains("animatorControllers") && !level["animatorControllers"].is_object())
        Report(errors, "level, field animatorControllers", "must be an object of name -> controller");
    // A const JSON object may not be indexed by a key it lacks, so nothing below may run after a
    // missing field.
    if (errors.size() != before) return false;

    const json& locations = level["locations"];
    if (locations.empty()) Report(errors, "level, field locations", "needs at least one location");
    for (size_t i = 0; i < locations.size(); ++i) {
        const std::string where = "locations[" + std::to_string(i) + "]";
        const json& l = locations[i];
        if (!l.is_object()) {
            Report(errors, where, "must be {\"name\", \"stages\", \"nestsPerStage\"}");
            continue;
        }
        if (!l.contains("name") || !IsNonEmptyText(l["name"]))
            Report(errors, where + ", field name", "must be a text");
        for (const char* key : {"stages", "nestsPerStage"})
            if (!l.contains(key) || !l[key].is_number_integer() || l[key].get<int>() < 1)
                Report(errors, where + ", field " + key, "must be a whole number from 1");
    }
    std::set<std::string> kinds;
    const json& birdKinds = level["birdKinds"];
    for (size_t i = 0; i < birdKinds.size(); ++i) {
        const std::string where = "birdKinds[" + std::to_string(i) + "]";
        if (!IsNonEmptyText(birdKinds[i]))
            Report(errors, where, "must be a bird kind id");
        else if (!kinds.insert(birdKinds[i].get<std::string>()).second)
            Report(errors, where, "\"" + birdKinds[i].get<std::string>() + "\" is listed twice");
    }
    return errors.size() == before;
}

// Checks both tables completely before applying either, so a faulty level leaves the engine's
// layers as they were.
bool ConfigureLayers(const json& level, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    std::vector<std::string> sorting;
    const json& sortingLayers = level["sortingLayers"];
    for (size_t i = 0; i < sortingLayers.size(); ++i) {
        const std::string where = "sortingLayers[" + std::to_string(i) + "]";
        if (!IsNonEmptyText(sortingLayers[i])) {
            Report(errors, where, "must be a layer name");
            continue;
        }
        const std::string name = sortingLayers[i].get<std::string>();
        for (const auto& seen : sorting)
            if (seen == name) Report(errors, where, "\"" + name + "\" is listed twice");
        sorting.push_back(name);
    }
    if (std::find(sorting.begin(), sorting.end(), std::string(SortingLayers::kDefault)) == sorting.end())
        Report(errors, "sortingLayers", "must hold \"Default\", the layer every renderer starts on");
    // From number to name, the reverse of the level's table: the JSON keys tell the names apart,
    // but two names could still share a number.
    std::map<int, std::string> byLayer;
    const json& objectLayers = level["objectLayers"];
    for (auto it = objectLayers.begin(); it != objectLayers.end(); ++it) {
        const std::string where = "objectLayers, field " + it.key();
        if (!it.value().is_number_integer() || it.value().get<int>() < 0 || it.value().get<int>() > 31) {
            Report(errors, where, "must be a whole number from 0 to 31");
            continue;
        }
        const int layer = it.value().get<int>();
        if (byLayer.count(layer))
            Report(errors, where,
                   "layer " + std::to_string(layer) + " is already named \"" + byLayer[layer] + "\"");
        byLayer[layer] = it.key();
    }
    // The presence test comes first, since the const lookup after it needs the key to exist.
    if (!objectLayers.contains("Default") || objectLayers["Default"] != 0)
        Report(errors, "objectLayers, field Default", "must be layer 0");
    if (errors.size() != before) return false;
    SortingLayers::Configure(sorting);
    ObjectLayers::ConfigureFromJson(objectLayers);
    return true;
}

// The field is optional. A controller that fails does not stop the loop, so all faulty ones are
// reported together; those already added go away when the refusal calls Reset.
bool LoadControllers(const json& level, std::vector<std::string>& errors) {
    auto it = level.find("animatorControllers");
    if (it == level.end()) return true;
    bool ok = true;
    for (auto c = it->begin(); c != it->end(); ++c) {
        std::string error;
        auto controller = AnimatorControllerLibrary::FromJson(c.value(), error);
        if (!controller) {
            Report(errors, "animatorControllers, field " + c.key(), error);
            ok = false;
            continue;
        }
        AnimatorControllerLibrary::Add(c.key(), std::move(controller));
    }
    return ok;
}

// Recognises art by the text alone, whatever field it stands in, so new fields need no change
// here. The name must be longer than the ending, so a bare ".svg" is not taken. The set removes
// repeats and sorts.
void CollectArt(const json& value, std::set<std::string>& out) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) CollectArt(it.value(), out);
    } else if (value.is_array()) {
        for (const auto& item : value) CollectArt(item, out);
    } else if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.size() > 4 && s.compare(s.size() - 4, 4, ".svg") == 0) out.insert(s);
    }
}

// The description with only the engine's components: a dry build of a template checks their fields
// without running the game's behaviours outside a running game.
json EngineOnly(const json& d) {
    // Works on a copy, as the full description is still needed for the library and the plans. A
    // component counts as the game's when the schema knows its type; malformed entries are kept so
    // that the build can complain about them.
    json out = d;
    if (auto c = out.find("components"); c != out.end() && c->is_array()) {
        json kept = json::array();
        for (const auto& spec : *c)
            if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string() ||
                LevelSchema::Find(spec["type"].get<std::string>()) == nullptr)
                kept.push_back(spec);
        *c = std::move(kept);
    }
    if (auto c = out.find("children"); c != out.end() && c->is_array())
        for (auto& child : *c) child = EngineOnly(child);
    return out;
}

// "[Level] <path>, field f: problem" -> the path and the rest (", field f: problem").
bool SplitLine(const std::string& line, std::string& path, std::string& rest) {
    const std::string head = "[Level] ";
    if (line.compare(0, head.size(), head) != 0) return false;
    // The nearer of the two marks ends the path. A mark that is not found gives npos, the largest
    // value, so the minimum picks the other; npos as the result means neither is there.
    const size_t end = std::min(line.find(", field ", head.size()), line.find(": ", head.size()));
    if (end == std::string::npos) return false;
    path = line.substr(head.size(), end - head.size());
    rest = line.substr(end);
    return true;
}

// A fault inside a template is found again wherever the template is used, and in every template made
// from a shared base: one line each.
std::vector<std::string> OneLinePerFault(const std::vector<std::string>& errors,
                                         const LevelTemplates::Uses& uses, const LevelTemplates& templates) {
    // The complete set is taken beforehand, so a template's own line is found even when it comes
    // later in the list than the line of its use.
    const std::set<std::string> all(errors.begin(), errors.end());
    std::vector<std::string> kept;
    for (const auto& line : errors) {
        std::string path, rest;
        bool repeated = false;
        if (SplitLine(line, path, rest)) {
            // The innermost template use that holds the object: did that template's own check say it?
            for (std::string prefix = path;;) {
                if (auto it = uses.find(prefix); it != uses.end()) {
                    const std::string own =
                        "[Level] templates/" + it->second + path.substr(prefix.size()) + rest;
                    // Without the first test a line that translates into itself would count as its
                    // own repeat and vanish.
                    repeated = own != line && all.count(own) != 0;
                    break;
                }
                const size_t slash = prefix.rfind('/');
                if (slash == std::string::npos) break;
                prefix.resize(slash);
            }
        }
        if (!repeated && std::find(kept.begin(), kept.end(), line) == kept.end()) kept.push_back(line);
    }
    // The same fault in several templates: said once, of the base they share when they do.
    const std::string prefix = "[Level] templates/";
    // Groups by what follows the template's name: "templates/A/Bar, field x: p" and
    // "templates/B/Bar, field x: p" share the tail "/Bar, field x: p". `kept` has no line twice,
    // so each name in a group is a different template.
    std::map<std::string, std::vector<std::string>> byTail;
    auto tailOf = [&](const std::string& line, std::string& name) {
        if (line.compare(0, prefix.size(), prefix) != 0) return std::string();
        const size_t end = line.find_first_of("/,:", prefix.size());
        if (end == std::string::npos) return std::string();
        name = line.substr(prefix.size(), end - prefix.size());
        return line.substr(end);
    };
    for (const auto& line : kept) {
        std::string name;
        std::string tail = tailOf(line, name);
        if (!tail.empty()) byTail[tail].push_back(name);
    }
    std::vector<std::string> out;
    std::set<std::string> said;
    for (const auto& line : kept) {
        std::string name;
        const std::string tail = tailOf(line, name);
        auto group = tail.empty() ? byTail.end() : byTail.find(tail);
        // Lines outside templates, and faults found in a single template, pass through unchanged.
        if (group == byTail.end() || group->second.size() < 2) {
            out.push_back(line);
            continue;
        }
        // The first line of a group speaks for it and keeps its place in the order; the others are
        // skipped.
        if (!said.insert(tail).second) continue;
        // The base survives only if every template in the group reports the same one. Once cleared
        // it stays empty, as the loop can only clear it.
        std::string base = templates.AbstractBase(group->second.front());
        for (const auto& other : group->second)
            if (templates.AbstractBase(other) != base) base.clear();
        const std::string count = std::to_string(group->second.size());
        // For three templates the text says "the same in 2 more templates" without a shared base,
        // and "found in the 3 templates made from it" with one.
        out.push_back(base.empty()
                          ? line + " (and the same in " + std::to_string(group->second.size() - 1) +
                                " more templates)"
                          : prefix + base + tail + " (found in the " + count + " templates made from it)");
    }
    return out;
}

// The common exit for a failed load: logs each problem, then clears the state so that no
// half-loaded level can be seen. Objects already built in the caller's world are not touched here;
// LoadParsed destroys those first.
LevelLoader::Result Refuse(std::vector<std::string> errors) {
    for (const auto& e : errors) Log::Error(e);
    Log::Error("[Level] The level was refused (" + std::to_string(errors.size()) +
               (errors.size() == 1 ? " problem" : " problems") + "); the location is not started");
    LevelLoader::Reset();
    LevelLoader::Result result;
    result.errors = std::move(errors);
    return result;
}

}  // namespace

// Both resources are read before either is judged, so two missing ones are reported in one go.
LevelLoader::Result LevelLoader::Load(World& world, GameObject* parent) {
    std::optional<std::string> level = Resources::LoadText(kResource);
    std::optional<std::string> balance = Resources::LoadText(kBalanceResource);
    std::vector<std::string> errors;
    if (!level) Report(errors, Resources::PathOf(kResource), "cannot be read");
    if (!balance)
        Report(errors, Resources::PathOf(kBalanceResource),
               "cannot be read, so the level's counts cannot be checked");
    if (!errors.empty()) return Refuse(std::move(errors));
    return LoadFromText(world, *level, *balance, parent);
}

LevelLoader::Result LevelLoader::LoadFromText(World& world, const std::string& levelText,
                                              const std::string& balanceText, GameObject* parent) {
    // Comes before parsing, so even a text that cannot be read ends the previous level's data.
    Reset();
    RegisterEngineComponents();
    std::vector<std::string> errors;
    json level;
    json balance;
    std::string why;
    // "is not valid JSON: ..." or "is refused: lists and objects nest more than 64 deep".
    auto unread = [&why] { return why.rfind("not valid JSON", 0) == 0 ? "is " + why : "is refused: " + why; };
    // Both texts are parsed whatever the first one gives. `why` is shared, so each message must be
    // made before the next parse.
    if (!JsonReader::Parse(levelText, kLevelLimits, level, why)) Report(errors, "level", unread());
    if (!JsonReader::Parse(balanceText, RemoteConfigModule::kDefaultsLimits, balance, why))
        Report(errors, "rcDefault", unread());
    else if (!balance.is_object())
        Report(errors, "rcDefault", "is not a JSON object of key -> value text");
    if (!errors.empty()) return Refuse(std::move(errors));
    return LoadParsed(world, level, balance, parent);
}

// The gates in order. From the moment templates are loaded, refusals go through the local
// `refuse`, which merges repeated faults; before that there are no uses to merge by.
LevelLoader::Result LevelLoader::LoadParsed(World& world, const json& level, const json& balance,
                                            GameObject* parent) {
    // After LoadFromText this repeats a reset with nothing filled in between; it matters when the
    // load starts here with JSON already parsed.
    Reset();
    RegisterEngineComponents();
    std::vector<std::string> errors;
    if (!balance.is_object()) Report(errors, "rcDefault", "is not a JSON object of key -> value text");
    if (!errors.empty() || !CheckTopLevel(level, errors)) return Refuse(std::move(errors));
    // Layers and controllers are set up before anything is built, the trial build included. The
    // short circuit leaves the controllers alone when the layers are refused.
    if (!ConfigureLayers(level, errors) || !LoadControllers(level, errors)) return Refuse(std::move(errors));

    LevelTemplates templates;
    if (!templates.Load(level["templates"], errors)) return Refuse(std::move(errors));
    LevelTemplates::Uses uses;
    // Captures by reference, so it reports what `errors` and `uses` hold when it is called and not
    // what they held here.
    auto refuse = [&]() { return Refuse(OneLinePerFault(errors, uses, templates)); };
    // An abstract template serves only as a base for others, so a name that must yield an object
    // has to be a concrete one.
    auto isTemplate = [&templates](const std::string& name) {
        return templates.Has(name) && !templates.IsAbstract(name);
    };
    const json& birdKinds = level["birdKinds"];
    for (size_t i = 0; i < birdKinds.size(); ++i)
        if (!isTemplate(birdKinds[i].get<std::string>()))
            Report(errors, "birdKinds[" + std::to_string(i) + "]",
                   "no template can be built for \"" + birdKinds[i].get<std::string>() + "\"");

    // Templates before the world, each step before the next: a fault inside a template is reported
    // once, of the template, and not again for every place it is used.
    std::map<std::string, json> expanded;
    for (const std::string& name : templates.Names()) {
        // Abstract templates are not expanded, so they do not reach the library and cannot be
        // instantiated.
        if (templates.IsAbstract(name)) continue;
        if (std::optional<json> d = templates.ExpandTemplate(name, errors, &uses))
            expanded[name] = std::move(*d);
    }
    if (!errors.empty()) return refuse();
    // Fills the same `uses` map as the templates did, which lets a fault in the world be traced
    // back to the template it came from.
    std::optional<json> worldDescription = templates.Expand(level["world"], "", -1, errors, &uses);
    if (!errors.empty() || !worldDescription) return refuse();

    // Made ahead of the template checks because they receive it too: a template may point at
    // objects in the world.
    LevelTree worldTree(*worldDescription, "");
    for (const auto& [name, d] : expanded) {
        LevelTree tree(d, "templates");
        LevelSchema::Validate(tree, &worldTree, isTemplate, errors);
        LevelCounts::CheckShape(tree, errors);
    }
    if (!errors.empty()) return refuse();
    LevelSchema::Validate(worldTree, &worldTree, isTemplate, errors);
    LevelCounts::CheckShape(worldTree, errors);
    const json& refs = level["references"];
    for (auto it = refs.begin(); it != refs.end(); ++it) {
        // A single path is treated as a list of one, so both forms share the loop. The label keeps
        // the difference: "stages[2]" for a list entry, the bare name for a single path.
        const json list = it.value().is_array() ? it.value() : json::array({it.value()});
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string field = it.key() + (it.value().is_array() ? "[" + std::to_string(i) + "]" : "");
            if (!list[i].is_string())
                Report(errors, "references, field " + field, "must be a path");
            else if (worldTree.Resolve(worldTree.Root(), list[i].get<std::string>(), &worldTree) == nullptr)
                Report(errors, "references, field " + field,
                       "no object at \"" + list[i].get<std::string>() + "\"");
        }
    }
    // Runs even when the schema or the references had problems, so the level's author sees them
    // together with the count mismatches.
    LevelCounts::Check(level, worldTree, balance, errors);
    if (!errors.empty()) return refuse();

    Loaded& state = State();
    // The first change to the shared state in this load. The trial build needs the library filled,
    // and any failure from here on must leave through `refuse`, which empties it again.
    for (auto& [name, d] : expanded) state.library.Add(name, d);
    {
        // The engine's parts of every template, built once aside: a template used only during play
        // (a bird kind) is checked now and not when the first bird arrives.
        World scratch;
        GameObject& top = scratch.CreateObject("templates");
        for (const auto& [name, d] : expanded) {
            TreeBuilder builder(scratch, state.library);
            builder.Build(EngineOnly(d), &top);
            std::vector<std::string> found = builder.Finish();
            errors.insert(errors.end(), found.begin(), found.end());
        }
    }
    if (!errors.empty()) return refuse();
    // Plans are compiled from the library's own copy, which is stored beside them, while
    // `expanded` ends with this function. A template that yields no plan gets no entry, and
    // Instantiate then builds it from JSON.
    for (const auto& [name, d] : expanded)
        if (const json* kept = state.library.Find(name))
            if (auto plan = PrefabPlan::Compile(*kept, LevelTemplates::kRootKey))
                state.plans[name] = std::move(plan);

    TreeBuilder builder(world, state.library);
    GameObject* root = builder.Build(*worldDescription, parent);
    // Replaces the list, which is empty at this point, with the problems of the real build.
    errors = builder.Finish();
    if (!errors.empty() || root == nullptr) {
        // Takes back what was already built, so a refused level leaves no objects under the
        // caller's parent.
        if (root != nullptr) world.Destroy(*root);
        // A missing root without any message would otherwise be a refusal that gives no reason.
        if (errors.empty()) Report(errors, "world", "could not be built");
        return refuse();
    }

    // Filled only once the world stands, from fields checked at the top, so the conversions need
    // no tests of their own.
    for (const auto& kind : birdKinds) state.birdKinds.push_back(kind.get<std::string>());
    for (const auto& l : level["locations"])
        state.locations.push_back(
            {l["name"].get<std::string>(), l["stages"].get<int>(), l["nestsPerStage"].get<int>()});
    for (auto it = refs.begin(); it != refs.end(); ++it) {
        const json list = it.value().is_array() ? it.value() : json::array({it.value()});
        auto& handles = state.references[it.key()];
        for (const auto& path : list) {
            const std::string p = path.get<std::string>();
            // The paths were checked against the description; here they are looked up among the
            // real objects. "/Hall/Door" is searched in the world as "Hall/Door", a path without
            // the slash from the level's root.
            GameObject* found =
                p[0] == '/' ? world.FindObject(std::string_view(p).substr(1)) : root->FindChild(p);
            if (found != nullptr) handles.emplace_back(*found);
        }
    }
    std::set<std::string> art;
    CollectArt(*worldDescription, art);
    // Templates count too, as some are used only during play and their pictures appear nowhere in
    // the world's description.
    for (const auto& [name, d] : expanded) CollectArt(d, art);
    state.artFiles.assign(art.begin(), art.end());
    state.loaded = true;

    Result result;
    result.ok = true;
    result.root = root;
    return result;
}

bool LevelLoader::IsLoaded() { return State().loaded; }

const PrefabLibrary& LevelLoader::Library() { return State().library; }

// Returns null for an unknown template or a copy with problems, after logging why, so callers must
// test the result. With no level loaded the library is empty and any name is unknown.
GameObject* LevelLoader::Instantiate(World& world, const std::string& templateName, GameObject* parent) {
    const json* d = State().library.Find(templateName);
    if (d == nullptr) {
        Log::Error("[Level] No template \"" + templateName + "\" to make an object from");
        return nullptr;
    }
    // One builder per copy: its contexts, with the fix-ups still to run, last until the end of the
    // call.
    TreeBuilder builder(world, State().library);
    auto plan = State().plans.find(templateName);
    GameObject* object =
        plan != State().plans.end() ? builder.Build(*plan->second, parent) : builder.Build(*d, parent);
    std::vector<std::string> errors = builder.Finish();
    if (errors.empty() && object != nullptr) {
        // The plan is marked only after a copy came out without a single problem.
        if (plan != State().plans.end()) plan->second->MarkChecked();
        return object;
    }
    for (const auto& e : errors) Log::Error(e);
    // The object may already hang under `parent`, so a faulty copy has to be destroyed and not
    // merely forgotten.
    if (object != nullptr) world.Destroy(*object);
    return nullptr;
}

const std::vector<std::string>& LevelLoader::BirdKinds() { return State().birdKinds; }

const std::vector<LevelLocation>& LevelLoader::Locations() { return State().locations; }

// The objects still alive under that name, in the level's order. Destroyed ones are left out, so a
// position in the result need not match the position in the level's list. An unknown name gives an
// empty list.
std::vector<GameObject*> LevelLoader::References(const std::string& name) {
    std::vector<GameObject*> out;
    auto it = State().references.find(name);
    if (it == State().references.end()) return out;
    for (const auto& h : it->second)
        if (GameObject* o = h.Get()) out.push_back(o);
    return out;
}

// The first object still alive under the name, which for a list need not be its first entry.
GameObject* LevelLoader::Reference(const std::string& name) {
    std::vector<GameObject*> found = References(name);
    return found.empty() ? nullptr : found.front();
}

const std::vector<std::string>& LevelLoader::ArtFiles() { return State().artFiles; }

// Replaces the shared state with a fresh one and empties the controller library that the load
// filled. Lists returned earlier by reference, such as BirdKinds, change with it. World objects
// and the layer tables are left alone.
void LevelLoader::Reset() {
    State() = Loaded();
    AnimatorControllerLibrary::Clear();
}

}  // namespace pv
