#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.hpp"
#include "engine/World.hpp"

namespace pv {

class PrefabLibrary;

// What a component builder may use while an object tree is made from data: the error list (each
// error names the object and the field), the library of templates, and fix-ups that run once the
// whole tree exists, so a field can refer to an object anywhere in it by path.
class BuildContext {
public:
    BuildContext(World& world, const PrefabLibrary* library) : _world(world), _library(library) {}

    World& GetWorld() { return _world; }
    const PrefabLibrary* Library() const { return _library; }

    void Error(const GameObject& object, const std::string& field, const std::string& problem);
    void Error(const std::string& where, const std::string& problem);
    const std::vector<std::string>& Errors() const { return _errors; }
    bool Ok() const { return _errors.empty(); }

    // Runs after every object and component of the build exists.
    void Defer(std::function<void(BuildContext&)> fixUp) { _fixUps.push_back(std::move(fixUp)); }
    void RunFixUps();

    // The object at a path ("Stages/Stage 0/Reception") below the build's root, or below the world's
    // top-level objects when it starts with "/". Reports an error naming `field` when absent.
    GameObject* Resolve(const GameObject& from, const std::string& field, const std::string& path);
    void SetRoot(GameObject* root) { _root = root; }
    GameObject* Root() const { return _root; }

    // Set while a plan is built again after a copy of it was built without a problem: its descriptions
    // never change, so the names of their fields need no second look (prefab::CheckKnownFields).
    void SetFieldsChecked(bool checked) { _fieldsChecked = checked; }
    bool FieldsChecked() const { return _fieldsChecked; }

    // Path of an object below the world's top (for messages).
    static std::string PathOf(const GameObject& object);

private:
    World& _world;
    const PrefabLibrary* _library;
    GameObject* _root = nullptr;
    bool _fieldsChecked = false;
    std::vector<std::string> _errors;
    std::vector<std::function<void(BuildContext&)>> _fixUps;
};

// Makes and configures one component from its JSON description; reports problems to the context.
using ComponentBuilder =
    std::function<void(GameObject& object, const nlohmann::json& spec, BuildContext& ctx)>;

// A component made from one description whose fields were read once, when a plan was compiled.
using CompiledPart = std::function<void(GameObject& object, BuildContext& ctx)>;
// Reads a description once for every copy of a plan. Null when the description has any problem: the
// copies then go through the builder, which reports it each time.
using ComponentCompiler = std::function<CompiledPart(const nlohmann::json& spec)>;

// Component types by the name the data uses ("SpriteRenderer", "Nest").
class ComponentFactory {
public:
    // A type registered again replaces its builder and its compiler.
    static void Register(const std::string& type, ComponentBuilder builder, ComponentCompiler compiler = {});
    static const ComponentBuilder* Find(const std::string& type);
    // Null for a type without one.
    static const ComponentCompiler* FindCompiler(const std::string& type);
    static std::vector<std::string> Types();
};

// Builds object trees from JSON:
//   {"name": "Nest 0", "active": true, "layer": 3, "position": [x, y, z], "scale": [x, y],
//    "rotation": deg, "components": [{"type": "SpriteRenderer", ...}], "children": [...],
//    "template": "nest"}   // instead of the rest: a copy of a named template, with "name"/"position"
//                          // and "override" (merged into the template) applied on top
class PrefabLibrary {
public:
    // Templates by name; `templates` is a JSON object of name -> object description.
    bool Load(const nlohmann::json& templates, std::string& error);
    void Add(const std::string& name, nlohmann::json description);
    bool Has(const std::string& name) const { return _templates.count(name) != 0; }
    const nlohmann::json* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

    // Makes a copy of a template under `parent` (a top-level object when null). Returns null, after
    // logging every error, when the template is unknown or its data is wrong; nothing half-built stays.
    GameObject* Instantiate(World& world, const std::string& name, GameObject* parent = nullptr) const;

    // Builds one object description (with its children) under `parent`. Errors go to `ctx`; the caller
    // decides whether to keep what was built.
    GameObject* Build(const nlohmann::json& description, GameObject* parent, BuildContext& ctx) const;

private:
    std::map<std::string, nlohmann::json> _templates;
};

// Reading fields of a component description, with errors that name the object and the field.
namespace prefab {
// [x, y] (count 2), or [x, y] or [x, y, z] (count 3), of finite numbers.
bool ReadNumberArray(const nlohmann::json& value, size_t count, float* out);
bool ReadFloat(const nlohmann::json& spec, const char* field, float& out, GameObject& object,
               BuildContext& ctx, bool required = false);
bool ReadInt(const nlohmann::json& spec, const char* field, int& out, GameObject& object, BuildContext& ctx,
             bool required = false);
bool ReadBool(const nlohmann::json& spec, const char* field, bool& out, GameObject& object, BuildContext& ctx,
              bool required = false);
bool ReadString(const nlohmann::json& spec, const char* field, std::string& out, GameObject& object,
                BuildContext& ctx, bool required = false);
bool ReadVector3(const nlohmann::json& spec, const char* field, Vector3& out, GameObject& object,
                 BuildContext& ctx, bool required = false);
bool ReadVector2(const nlohmann::json& spec, const char* field, Vector2& out, GameObject& object,
                 BuildContext& ctx, bool required = false);
}  // namespace prefab

}  // namespace pv
