#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimatorController.hpp"

namespace pv {

// Controllers shared by name, so an Animator in the data can say {"controller": "bird_adult"} and every
// bird made from a template shares one read-only controller instead of parsing its clips again.
class AnimatorControllerLibrary {
public:
    static void Add(const std::string& name, std::shared_ptr<const AnimatorController> controller);
    // Null when no controller has that name.
    static std::shared_ptr<const AnimatorController> Find(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();

    // An inline controller description, parsed once per distinct text; null (with `error`) when bad.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace pv
