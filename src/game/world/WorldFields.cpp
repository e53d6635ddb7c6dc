/*
 * Checks the JSON shape of component fields and reports problems against the object and field. The
 * path readers only extract text; Ref and RefList look the paths up later. A false result tells
 * the caller to stop, but for an optional field it may simply mean that the field is absent.
 */
#include "game/world/WorldFields.hpp"

#include <cerrno>
#include <cstdlib>

namespace pv {

bool WorldFields::ReadPath(GameObject& object, const nlohmann::json& spec, const char* field,
                           BuildContext& ctx, bool required, std::string& out) {
    auto it = spec.find(field);
    if (it == spec.end()) {
        if (required) ctx.Error(object, field, "is required");
        return false;
    }
    if (!it->is_string()) {
        ctx.Error(object, field, "must be the path of an object (\"\" for the root being built)");
        return false;
    }
    out = it->get_ref<const std::string&>();
    return true;
}

// Entries are appended as they are checked, so a bad one leaves the earlier ones in the output.
// RefList drops them all on false.
bool WorldFields::ReadPaths(GameObject& object, const nlohmann::json& spec, const char* field,
                            BuildContext& ctx, bool required, std::vector<std::string>& out) {
    auto it = spec.find(field);
    if (it == spec.end()) {
        if (required) ctx.Error(object, field, "is required");
        return false;
    }
    if (!it->is_array()) {
        ctx.Error(object, field, "must be a list of object paths");
        return false;
    }
    for (const auto& entry : *it) {
        if (!entry.is_string()) {
            ctx.Error(object, field, "must be a list of object paths");
            return false;
        }
        out.push_back(entry.get<std::string>());
    }
    return true;
}

bool WorldFields::ReadIntStringMap(const nlohmann::json& spec, const char* field,
                                   std::map<int, std::string>& out, GameObject& object, BuildContext& ctx) {
    if (!spec.contains(field)) return false;
    const auto& value = spec[field];
    if (!value.is_object()) {
        ctx.Error(object, field, "must be an object from level to image name");
        return false;
    }
    std::map<int, std::string> read;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it, so an old error would look like a
        // bad key.
        errno = 0;
        const long level = std::strtol(key.c_str(), &end, 10);
        // The end test rejects keys such as "5x". The upper limit keeps the value well inside int
        // for the cast below: 1000000 passes, 1000001 does not.
        if (key.empty() || end == nullptr || *end != '\0' || errno != 0 || level < 0 || level > 1000000 ||
            !it.value().is_string()) {
            ctx.Error(object, field, "entry \"" + key + "\" must be a whole level naming an image");
            return false;
        }
        read[static_cast<int>(level)] = it.value().get<std::string>();
    }
    out = std::move(read);
    return true;
}

bool WorldFields::ReadFlagSprites(const nlohmann::json& spec, const char* field,
                                  std::map<bool, std::string>& out, GameObject& object, BuildContext& ctx) {
    const auto sprites = spec.find(field);
    bool ok = sprites != spec.end() && sprites->is_object();
    std::map<bool, std::string> read;
    for (const char* state : {"false", "true"}) {
        // Stops before the iterator is used when the field is missing or not an object, and after
        // the first bad state.
        if (!ok) break;
        const auto sprite = sprites->find(state);
        ok = sprite != sprites->end() && sprite->is_string();
        if (ok) read[std::string(state) == "true"] = sprite->get<std::string>();
    }
    if (!ok) {
        ctx.Error(object, field, "must be {\"false\": image, \"true\": image}");
        return false;
    }
    out = std::move(read);
    return true;
}

}  // namespace pv
