/*
 * Loads JSON text by resource name from one data folder, kept in a single static state that all
 * callers share. Configure must run before LoadText can succeed, and Reset returns to the
 * unconfigured state.
 */
#include "engine/Resources.hpp"

#include "engine/FileSystem.hpp"
#include "engine/Log.hpp"

namespace pv {
namespace {

struct State {
    FileSystem* fileSystem = nullptr;
    LifetimeRef fileSystemLife;
    std::string folder;
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

void Resources::Configure(FileSystem& fileSystem, std::string dataFolder) {
    Get() = State{&fileSystem, fileSystem.Life(), std::move(dataFolder)};
}

void Resources::Reset() { Get() = State{}; }

const std::string& Resources::DataFolder() { return Get().folder; }

std::string Resources::PathOf(std::string_view name) {
    return JoinPath(Get().folder, std::string(name) + ".json");
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    State& state = Get();
    const std::string path = PathOf(name);
    // The file system is not owned here, so its lifetime is checked before the pointer is used;
    // the pointer alone would dangle after its destruction.
    if (state.fileSystem == nullptr || state.fileSystemLife.Expired()) {
        Log::Error("[Resources] No data folder is set; cannot read " + path);
        return std::nullopt;
    }
    auto text = state.fileSystem->ReadFile(path);
    if (!text) Log::Error("[Resources] Missing resource " + path);
    return text;
}

}  // namespace pv
