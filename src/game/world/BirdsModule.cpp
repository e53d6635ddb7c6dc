/*
 * Keeps the catalogue of bird kinds and makes birds from it. Initialize walks the public
 * birdsList, looks up each template through the two callbacks in _templates and fills _birdsDict
 * and _kinds, which hold the same names. The icon and name lookups and the random draws read those
 * two, so they find nothing until Initialize has run. Instantiate and Clone go straight to the
 * templates instead, so they also work for names outside the catalogue. The unlocked list lives in
 * the global save, not in the module, and steers GetUniqueBird.
 */
#include "game/world/BirdsModule.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Prefab.hpp"
#include "game/core/SaveModule.hpp"
#include "game/world/Bird.hpp"
#include "game/world/LevelLoader.hpp"

namespace pv {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The "Bird" component of a template, looking through overrides and the templates it is made from.
const nlohmann::json* FindBirdComponent(const BirdsModule::Templates& templates,
                                        const nlohmann::json& description, int depth) {
    auto scan = [](const nlohmann::json& object) -> const nlohmann::json* {
        // The const operator[] of nlohmann::json must not be given a missing key, so contains is
        // tested before each read.
        if (!object.is_object() || !object.contains("components") || !object["components"].is_array())
            return nullptr;
        for (const auto& component : object["components"])
            if (component.is_object() && component.value("type", std::string()) == "Bird") return &component;
        return nullptr;
    };
    // The nearest description wins: first the override, then the object's own components, then the
    // template it is made from. The component is returned whole, as a pointer into the stored
    // description, so nothing is merged from further down and the pointer is good only while that
    // description lives.
    if (description.contains("override"))
        if (const nlohmann::json* found = scan(description["override"])) return found;
    if (const nlohmann::json* found = scan(description)) return found;
    // Depth starts at 0, so at most eight bases are followed. Templates that name each other in a
    // circle therefore end in null rather than in endless recursion.
    if (depth < 8 && description.contains("template") && description["template"].is_string())
        if (const nlohmann::json* base = templates.find(description["template"].get<std::string>()))
            return FindBirdComponent(templates, *base, depth + 1);
    return nullptr;
}

}  // namespace

BirdsModule::BirdsModule(Templates templates, std::vector<std::string> birdsList)
    : birdsList(std::move(birdsList)), _templates(std::move(templates)) {
    // Empty callbacks are replaced by ones that return null, so the other methods can call both
    // without a test; calling an empty std::function would throw.
    if (!_templates.find)
        _templates.find = [](const std::string&) -> const nlohmann::json* { return nullptr; };
    if (!_templates.instantiate)
        _templates.instantiate = [](World&, const std::string&, GameObject*) -> GameObject* {
            return nullptr;
        };
}

BirdsModule::~BirdsModule() = default;

BirdsModule::Templates BirdsModule::FromLibrary(std::shared_ptr<const PrefabLibrary> library) {
    Templates templates;
    // Each lambda holds its own copy of the shared pointer, so the library lives as long as either
    // callback, wherever the Templates are moved or copied.
    templates.find = [library](const std::string& name) { return library->Find(name); };
    templates.instantiate = [library](World& world, const std::string& name, GameObject* parent) {
        return library->Instantiate(world, name, parent);
    };
    return templates;
}

std::unique_ptr<BirdsModule> BirdsModule::FromLevel() {
    Templates templates;
    // Nothing is captured: the loader is asked at each call, so lookups follow whatever library it
    // holds at that time. The list of kinds, in contrast, is taken once, when the module is made.
    templates.find = [](const std::string& name) { return LevelLoader::Library().Find(name); };
    templates.instantiate = [](World& world, const std::string& name, GameObject* parent) {
        return LevelLoader::Instantiate(world, name, parent);
    };
    return std::make_unique<BirdsModule>(std::move(templates), LevelLoader::BirdKinds());
}

void BirdsModule::Initialize() {
    // Both containers start empty so that a second run rebuilds the catalogue instead of reporting
    // every kind as a duplicate.
    _birdsDict.clear();
    _kinds.clear();
    for (const std::string& name : birdsList) {
        // Names in _kinds must be unique: a repeated one would be drawn twice as often by
        // GetRandomBird. Only accepted kinds are in the map, so a repeated name without a usable
        // template gets the template error again.
        if (_birdsDict.count(name) != 0) {
            Log::Error("[Birds] Bird kind \"" + name + "\" is listed twice; the second entry is ignored");
            continue;
        }
        const nlohmann::json* description = _templates.find(name);
        const nlohmann::json* bird =
            description != nullptr ? FindBirdComponent(_templates, *description, 0) : nullptr;
        if (bird == nullptr) {
            Log::Error("[Birds] Bird kind \"" + name + "\" has " +
                       (description == nullptr ? "no template" : "no Bird component in its template") +
                       "; it is left out");
            continue;
        }
        // A missing or non-string icon or name leaves that field empty; the kind still counts as
        // usable.
        Kind kind;
        if ((*bird).contains("icon") && (*bird)["icon"].is_string())
            kind.icon = (*bird)["icon"].get<std::string>();
        if ((*bird).contains("birdName") && (*bird)["birdName"].is_string())
            kind.birdName = (*bird)["birdName"].get<std::string>();
        _birdsDict.emplace(name, std::move(kind));
        _kinds.push_back(name);
    }
}

std::vector<std::string>& BirdsModule::UnlockedBirds() const {
    return SaveModule::LoadGlobalValue<std::vector<std::string>>(UnlockedBirdsKey, {});
}

void BirdsModule::AddUnlockedBird(const std::string& bird) {
    std::vector<std::string>& list = UnlockedBirds();
    // A name already in the list is appended again. The draws only ask whether a name is present,
    // so repeats do not change them.
    list.push_back(bird);
    SaveModule::SaveGlobalValue<std::vector<std::string>>(UnlockedBirdsKey, list);
}

Bird* BirdsModule::Instantiate(const std::string& name, GameObject* parent) const {
    if (_templates.find(name) == nullptr) {
        Log::Error("[Birds] Unknown bird kind \"" + name + "\"; no bird is made");
        return nullptr;
    }
    World& world = parent != nullptr ? parent->GetWorld() : Engine::Current().GetWorld();
    GameObject* object = _templates.instantiate(world, name, parent);
    if (object == nullptr) return nullptr;  // the builder logged why
    Bird* bird = object->GetComponent<Bird>();
    if (bird == nullptr) {
        Log::Error("[Birds] Template \"" + name + "\" has no Bird component; no bird is made");
        // The object already stands in the world at this point, so it has to be removed before
        // giving up.
        world.Destroy(*object);
        return nullptr;
    }
    // The identifier is in place before Setup runs, and Clone later relies on it to find the
    // template again.
    bird->Identifier = name;
    bird->Setup();
    return bird;
}

Bird* BirdsModule::Clone(const Bird& bird, GameObject* parent) const {
    // If the bird has no parent either, this stays null and the copy becomes a top-level object.
    // Only the kind and the position carry over; everything else starts as the template has it.
    GameObject* under = parent != nullptr ? parent : bird.GetGameObject().Parent();
    Bird* copy = Instantiate(bird.Identifier, under);
    if (copy != nullptr) copy->GetTransform().SetPosition(bird.GetTransform().Position());
    return copy;
}

std::string BirdsModule::GetIcon(const std::string& identifier) const {
    auto it = _birdsDict.find(identifier);
    return it != _birdsDict.end() ? it->second.icon : std::string();
}

std::string BirdsModule::GetBirdName(const std::string& identifier) const {
    auto it = _birdsDict.find(identifier);
    return it != _birdsDict.end() ? it->second.birdName : std::string();
}

std::string BirdsModule::Pick(const std::vector<std::string>& candidates) const {
    // An empty list has no index to draw, so the empty string stands for "no kind" and callers
    // test for it.
    if (candidates.empty()) return {};
    const int i = Engine::Current().GetRandom().Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(i)];
}

std::string BirdsModule::GetRandomBird() const { return Pick(_kinds); }

std::vector<std::string> BirdsModule::GetUniqueBirds(int amount) const {
    std::vector<std::string> selection;
    // Each pick is excluded from the next by passing the selection back in. With kinds A, B and C,
    // of which A and B are unlocked, an amount of 3 gives C first, then A and B in random order.
    // An amount of zero or less gives an empty list without an error.
    while (static_cast<int>(selection.size()) < amount) {
        std::string next = GetUniqueBird(selection);
        if (next.empty()) {
            Log::Error("[Birds] The catalogue holds " + std::to_string(_kinds.size()) + " kinds; " +
                       std::to_string(amount) + " different ones were asked for");
            break;
        }
        selection.push_back(std::move(next));
    }
    return selection;
}

std::string BirdsModule::GetUniqueBird(const std::vector<std::string>& selectedBirds) const {
    const std::vector<std::string>& unlocked = UnlockedBirds();
    std::vector<std::string> candidates;
    for (const std::string& kind : _kinds)
        if (!Contains(unlocked, kind) && !Contains(selectedBirds, kind)) candidates.push_back(kind);
    // With no new kind left, owned ones are allowed, but still none already selected; the result
    // is empty once the selection covers the whole catalogue.
    if (candidates.empty()) return GetRandomBird(selectedBirds);
    return Pick(candidates);
}

std::string BirdsModule::GetRandomBird(const std::vector<std::string>& selectedBirds) const {
    std::vector<std::string> candidates;
    for (const std::string& kind : _kinds)
        if (!Contains(selectedBirds, kind)) candidates.push_back(kind);
    return Pick(candidates);
}

}  // namespace pv
