/*
 * Builds trees of objects from JSON descriptions and named templates. PrefabLibrary::Build
 * flattens the template chain, creates the object, sets its transform and layer, runs the
 * registered builder of each component and then recurses into the children. Problems are collected
 * in the BuildContext while building goes on, and references to other objects can wait as fix-ups
 * until the tree exists. Instantiate runs these steps in order and destroys the result if an error
 * was recorded. Component types live in one process-wide registry and must be registered before a
 * description uses them.
 */
#include "engine/Prefab.hpp"

#include <cmath>

#include "engine/Log.hpp"
#include "engine/Transform.hpp"

namespace pv {
namespace {

// The compiler may be empty, which FindCompiler reports as nullptr; the builder is handed out
// without such a test.
struct Registered {
    ComponentBuilder builder;
    ComponentCompiler compiler;
};

// Built on first use, so types can be registered during static initialisation in whatever order. A
// map keeps its entries in place, so the pointers given by Find survive later registrations of
// other types.
std::map<std::string, Registered>& Builders() {
    static std::map<std::string, Registered> builders;
    return builders;
}

// Objects of "override" replace members of the template one level at a time; anything else replaces.
void Merge(nlohmann::json& target, const nlohmann::json& patch) {
    // Patching {"a": {"x": 1, "y": 2}} with {"a": {"x": 5}} gives {"a": {"x": 5, "y": 2}}. Arrays
    // are replaced whole, and a null in the patch is stored as null, not taken as a removal.
    if (!patch.is_object() || !target.is_object()) {
        target = patch;
        return;
    }
    // Indexing the target creates a missing member as null, which the recursive call then replaces
    // with the patch's value.
    for (auto it = patch.begin(); it != patch.end(); ++it) Merge(target[it.key()], it.value());
}

}  // namespace

void BuildContext::Error(const GameObject& object, const std::string& field, const std::string& problem) {
    Error(PathOf(object) + ", field " + field, problem);
}

void BuildContext::Error(const std::string& where, const std::string& problem) {
    // Only collected here; the caller decides what a failure means. A bad scale reads "[Level]
    // Window/Icon, field scale: must be a number or [x, y]".
    _errors.push_back("[Level] " + where + ": " + problem);
}

void BuildContext::RunFixUps() {
    // Fix-ups may add more (a reference that builds a template).
    for (size_t i = 0; i < _fixUps.size(); ++i) {
        // Moved out before the call: a fix-up that adds another can make the vector reallocate,
        // which would destroy the function while it runs. The loop goes by index and reads the
        // size again for the same reason.
        auto fixUp = std::move(_fixUps[i]);
        fixUp(*this);
    }
    _fixUps.clear();
}

std::string BuildContext::PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* p = object.Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// A path starting with "/" is looked up in the whole world; others start at the root of the build,
// not at `from`, which only names the culprit in the error. An empty path means the root itself.
// Finding nothing records an error as well as returning nullptr, so a failed reference makes
// Instantiate fail.
GameObject* BuildContext::Resolve(const GameObject& from, const std::string& field, const std::string& path) {
    GameObject* found = nullptr;
    if (!path.empty() && path[0] == '/')
        found = _world.FindObject(std::string_view(path).substr(1));
    else if (_root != nullptr)
        found = path.empty() ? _root : _root->FindChild(path);
    if (found == nullptr) Error(from, field, "no object at \"" + path + "\"");
    return found;
}

void ComponentFactory::Register(const std::string& type, ComponentBuilder builder,
                                ComponentCompiler compiler) {
    // Registering a type again replaces both of its functions, the compiler included.
    Builders()[type] = {std::move(builder), std::move(compiler)};
}

const ComponentBuilder* ComponentFactory::Find(const std::string& type) {
    auto it = Builders().find(type);
    return it == Builders().end() ? nullptr : &it->second.builder;
}

const ComponentCompiler* ComponentFactory::FindCompiler(const std::string& type) {
    auto it = Builders().find(type);
    return it == Builders().end() || !it->second.compiler ? nullptr : &it->second.compiler;
}

std::vector<std::string> ComponentFactory::Types() {
    std::vector<std::string> out;
    for (auto& [name, builder] : Builders()) out.push_back(name);
    return out;
}

// Stops at the first entry that is not an object; the entries before it stay loaded. A name
// already in the library is replaced.
bool PrefabLibrary::Load(const nlohmann::json& templates, std::string& error) {
    if (!templates.is_object()) {
        error = "templates must be a JSON object of name -> object";
        return false;
    }
    for (auto it = templates.begin(); it != templates.end(); ++it) {
        if (!it.value().is_object()) {
            error = "template " + it.key() + " must be a JSON object";
            return false;
        }
        _templates[it.key()] = it.value();
    }
    return true;
}

void PrefabLibrary::Add(const std::string& name, nlohmann::json description) {
    _templates[name] = std::move(description);
}

const nlohmann::json* PrefabLibrary::Find(const std::string& name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : &it->second;
}

std::vector<std::string> PrefabLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& [name, description] : _templates) out.push_back(name);
    return out;
}

GameObject* PrefabLibrary::Instantiate(World& world, const std::string& name, GameObject* parent) const {
    BuildContext ctx(world, this);
    // The braces make an object with one member, so a template asked for by name goes through the
    // same resolution as one named inside a description.
    nlohmann::json description = {{"template", name}};
    GameObject* object = Build(description, parent, ctx);
    if (object != nullptr) {
        ctx.SetRoot(object);
        // Run once the whole tree stands, so a component can refer to an object built after it.
        ctx.RunFixUps();
    }
    // One error anywhere in the tree discards all of it, so the caller gets a complete object or
    // nullptr.
    if (!ctx.Ok()) {
        for (const auto& e : ctx.Errors()) Log::Error(e);
        if (object != nullptr) world.Destroy(*object);
        return nullptr;
    }
    return object;
}

// Returns nullptr only for a description that is no object or a template that cannot be resolved,
// both found before anything is created. Later problems are recorded and skipped, so one pass can
// report several.
GameObject* PrefabLibrary::Build(const nlohmann::json& input, GameObject* parent, BuildContext& ctx) const {
    // The object has no name yet, so errors up to its creation show "?" below the parent's path.
    const std::string where = parent != nullptr ? BuildContext::PathOf(*parent) + "/?" : "?";
    if (!input.is_object()) {
        ctx.Error(where, "an object description must be a JSON object");
        return nullptr;
    }
    // A copy, because each template step below rewrites it.
    nlohmann::json description = input;
    // A template may itself be made from another; a short chain keeps a cycle from looping.
    for (int depth = 0; description.contains("template"); ++depth) {
        const auto& t = description["template"];
        if (!t.is_string()) {
            ctx.Error(where, "\"template\" must be a name");
            return nullptr;
        }
        const nlohmann::json* found = Find(t.get<std::string>());
        // Depths 0 to 7 pass, so a chain of eight templates is accepted and a ninth is an error; a
        // template that names itself ends here too.
        if (found == nullptr || depth >= 8) {
            ctx.Error(where, (found == nullptr ? "unknown template \"" : "templates nest too deep at \"") +
                                 t.get<std::string>() + "\"");
            return nullptr;
        }
        // The template is the base. From the description that uses it come only the keys listed
        // here, "override" and "children"; "components" written beside "template" is not carried
        // over.
        nlohmann::json placed = *found;
        for (const char* key : {"name", "position", "scale", "rotation", "active", "layer"})
            if (description.contains(key)) placed[key] = description[key];
        // Applied after the keys above, so it wins over them. A "components" list in it replaces
        // the template's whole list, since Merge does not combine arrays.
        if (description.contains("override")) Merge(placed, description["override"]);
        // Added after the template's own children. If it has none, indexing creates a null, which
        // push_back turns into an array.
        if (description.contains("children") && description["children"].is_array())
            for (const auto& child : description["children"]) placed["children"].push_back(child);
        description = std::move(placed);
    }

    std::string name = description.value("name", std::string("Object"));
    GameObject& object = ctx.GetWorld().CreateObject(name, parent);
    // The first object built becomes the root, and the nested calls for its children leave it so;
    // relative paths in Resolve start from it.
    if (ctx.Root() == nullptr) ctx.SetRoot(&object);
    Transform& transform = object.GetTransform();

    float v[3] = {0, 0, 0};
    if (description.contains("position")) {
        if (prefab::ReadNumberArray(description["position"], 3, v))
            transform.SetLocalPosition(Vector3(v[0], v[1], description["position"].size() > 2 ? v[2] : 0.0f));
        else
            ctx.Error(object, "position", "must be [x, y] or [x, y, z]");
    }
    if (description.contains("scale")) {
        const auto& s = description["scale"];
        // A single number scales both axes: 2 means (2, 2).
        if (s.is_number())
            transform.SetLocalScale(Vector2(s.get<float>(), s.get<float>()));
        else if (prefab::ReadNumberArray(s, 2, v))
            transform.SetLocalScale(Vector2(v[0], v[1]));
        else
            ctx.Error(object, "scale", "must be a number or [x, y]");
    }
    if (description.contains("rotation")) {
        if (description["rotation"].is_number())
            transform.SetLocalRotation(description["rotation"].get<float>());
        else
            ctx.Error(object, "rotation", "must be degrees");
    }
    if (description.contains("layer")) {
        if (description["layer"].is_number_integer() && description["layer"].get<int>() >= 0 &&
            description["layer"].get<int>() < GameObject::kLayerCount)
            object.SetLayer(description["layer"].get<int>());
        else
            ctx.Error(object, "layer", "must be a whole number from 0 to 31");
    }

    if (description.contains("components")) {
        const auto& components = description["components"];
        if (!components.is_array()) {
            ctx.Error(object, "components", "must be a list");
        } else {
            for (const auto& spec : components) {
                if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
                    ctx.Error(object, "components", "each component needs a \"type\" name");
                    continue;
                }
                const std::string type = spec["type"].get<std::string>();
                const ComponentBuilder* builder = ComponentFactory::Find(type);
                // Only this component is skipped; the rest are still built, so their errors are
                // reported too.
                if (builder == nullptr) {
                    ctx.Error(object, "components", "unknown component type \"" + type + "\"");
                    continue;
                }
                (*builder)(object, spec, ctx);
            }
        }
    }
    // Built after this object's own components, so a builder that needs a child has to leave that
    // to a fix-up. A child's failure is already in the context, so its result is not looked at.
    if (description.contains("children")) {
        const auto& children = description["children"];
        if (!children.is_array())
            ctx.Error(object, "children", "must be a list");
        else
            for (const auto& child : children) Build(child, &object, ctx);
    }
    // Last, so components are set up before the object may be hidden.
    if (description.contains("active")) {
        if (description["active"].is_boolean())
            object.SetActive(description["active"].get<bool>());
        else
            ctx.Error(object, "active", "must be true or false");
    }
    return &object;
}

namespace prefab {
// A count of 3 accepts two or three numbers, as 3 - 1 = 2 is the minimum; a count of 2 needs
// exactly two. With two of three given, out[2] is not written. On failure `out` may be partly
// filled, so callers pass a scratch array.
bool ReadNumberArray(const nlohmann::json& value, size_t count, float* out) {
    if (!value.is_array() || value.size() < count - (count == 3 ? 1 : 0) || value.size() > count)
        return false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
        // A number that fits a double, such as 1e300, can become infinite as a float.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

namespace {
// The shared body of the four single-value readers. True means `out` was written; otherwise it
// keeps the caller's default. False alone is not a failure: an absent optional field gives it
// without an error.
template <class T, class Check>
bool Read(const nlohmann::json& spec, const char* field, T& out, GameObject& object, BuildContext& ctx,
          bool required, Check check, const char* expected) {
    auto it = spec.find(field);
    if (it == spec.end()) {
        if (required) ctx.Error(object, field, "missing");
        return false;
    }
    // Must come before the conversion, since get throws on a value of the wrong type.
    if (!check(*it)) {
        ctx.Error(object, field, std::string("must be ") + expected);
        return false;
    }
    out = it->template get<T>();
    return true;
}
}  // namespace

// Whole numbers pass as well, so 3 is read as 3.0.
bool ReadFloat(const nlohmann::json& s, const char* f, float& out, GameObject& o, BuildContext& c, bool r) {
    return Read(
        s, f, out, o, c, r, [](const nlohmann::json& v) { return v.is_number(); }, "a number");
}
// A number written with a fraction is refused, even 2.0, which JSON parsing stores as floating
// point.
bool ReadInt(const nlohmann::json& s, const char* f, int& out, GameObject& o, BuildContext& c, bool r) {
    return Read(
        s, f, out, o, c, r, [](const nlohmann::json& v) { return v.is_number_integer(); }, "a whole number");
}
bool ReadBool(const nlohmann::json& s, const char* f, bool& out, GameObject& o, BuildContext& c, bool r) {
    return Read(
        s, f, out, o, c, r, [](const nlohmann::json& v) { return v.is_boolean(); }, "true or false");
}
bool ReadString(const nlohmann::json& s, const char* f, std::string& out, GameObject& o, BuildContext& c,
                bool r) {
    return Read(
        s, f, out, o, c, r, [](const nlohmann::json& v) { return v.is_string(); }, "a text");
}
// Reads into a local array first, so `out` changes only on success. [4, 5] gives (4, 5, 0).
bool ReadVector3(const nlohmann::json& s, const char* f, Vector3& out, GameObject& o, BuildContext& c,
                 bool r) {
    auto it = s.find(f);
    if (it == s.end()) {
        if (r) c.Error(o, f, "missing");
        return false;
    }
    float v[3] = {0, 0, 0};
    if (!ReadNumberArray(*it, 3, v)) {
        c.Error(o, f, "must be [x, y] or [x, y, z]");
        return false;
    }
    out = Vector3(v[0], v[1], it->size() > 2 ? v[2] : 0.0f);
    return true;
}
// Follows the same rules as ReadVector3, but a third number is an error here.
bool ReadVector2(const nlohmann::json& s, const char* f, Vector2& out, GameObject& o, BuildContext& c,
                 bool r) {
    auto it = s.find(f);
    if (it == s.end()) {
        if (r) c.Error(o, f, "missing");
        return false;
    }
    float v[2] = {0, 0};
    if (!ReadNumberArray(*it, 2, v)) {
        c.Error(o, f, "must be [x, y]");
        return false;
    }
    out = Vector2(v[0], v[1]);
    return true;
}
}  // namespace prefab

}  // namespace pv
