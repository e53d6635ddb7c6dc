#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pv {

class FileSystem;

// Text resources shipped with the game (the data folder), read by name: "rcDefault" is
// data/rcDefault.json.
class Resources {
public:
    static void Configure(FileSystem& fileSystem, std::string dataFolder);
    static void Reset();

    // The text of the resource, or nullopt when it is absent (one log line says which file).
    static std::optional<std::string> LoadText(std::string_view name);
    static std::string PathOf(std::string_view name);
    static const std::string& DataFolder();
};

}  // namespace pv
