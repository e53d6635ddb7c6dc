#include "engine/AnimatorControllerLibrary.hpp"

#include <nlohmann/json.hpp>

namespace pv {
namespace {

struct Tables {
    std::map<std::string, std::shared_ptr<const AnimatorController>> named;
    // Inline controllers by their text: birds are made all game long from the same template.
    std::map<std::string, std::shared_ptr<const AnimatorController>> inlineCache;
};

Tables& TheTables() {
    static Tables tables;
    return tables;
}

}  // namespace

void AnimatorControllerLibrary::Add(const std::string& name,
                                    std::shared_ptr<const AnimatorController> controller) {
    TheTables().named[name] = std::move(controller);
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Find(const std::string& name) {
    auto& named = TheTables().named;
    auto it = named.find(name);
    return it == named.end() ? nullptr : it->second;
}

std::vector<std::string> AnimatorControllerLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [name, controller] : TheTables().named) out.push_back(name);
    return out;
}

void AnimatorControllerLibrary::Clear() {
    TheTables().named.clear();
    TheTables().inlineCache.clear();
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::FromJson(const nlohmann::json& json,
                                                                              std::string& error) {
    std::string key = json.dump();
    auto& cache = TheTables().inlineCache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    error.clear();
    AnimatorController controller = AnimatorController::FromJson(json, error);
    if (!error.empty()) return nullptr;
    auto shared = std::make_shared<const AnimatorController>(std::move(controller));
    cache.emplace(std::move(key), shared);
    return shared;
}

}  // namespace pv
