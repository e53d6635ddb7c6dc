#include "engine/AnimatorControllerLibrary.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

namespace pv {
namespace {

// The data an inline controller was last read from, at the place it was read from.
struct Recent {
    const nlohmann::json* where;
    nlohmann::json data;
    std::shared_ptr<const AnimatorController> controller;
};
// Templates ask again from the same place: a few places cover them all.
constexpr std::size_t kMaxRecent = 16;

struct Tables {
    std::map<std::string, std::shared_ptr<const AnimatorController>> named;
    // Inline controllers by their text: birds are made all game long from the same template.
    std::map<std::string, std::shared_ptr<const AnimatorController>> inlineCache;
    // Spares writing out the text of a template's controller for every bird: the same place with the
    // same data (compared, as the place may since hold other data) is the same controller.
    std::vector<Recent> recent;
    std::size_t nextRecent = 0;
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
    TheTables().recent.clear();
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::FromJson(const nlohmann::json& json,
                                                                              std::string& error) {
    Tables& tables = TheTables();
    for (const Recent& r : tables.recent) {
        if (r.where == &json && r.data == json) return r.controller;
    }
    std::shared_ptr<const AnimatorController> shared;
    std::string key = json.dump();
    if (auto it = tables.inlineCache.find(key); it != tables.inlineCache.end()) {
        shared = it->second;
    } else {
        error.clear();
        AnimatorController controller = AnimatorController::FromJson(json, error);
        if (!error.empty()) return nullptr;
        shared = std::make_shared<const AnimatorController>(std::move(controller));
        tables.inlineCache.emplace(std::move(key), shared);
    }
    Recent recent{&json, json, shared};
    if (tables.recent.size() < kMaxRecent) {
        tables.recent.push_back(std::move(recent));
    } else {
        tables.recent[tables.nextRecent] = std::move(recent);
        tables.nextRecent = (tables.nextRecent + 1) % kMaxRecent;
    }
    return shared;
}

}  // namespace pv
