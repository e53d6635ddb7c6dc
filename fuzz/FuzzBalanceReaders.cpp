// Every balance reader of the game given the same value text: each parses and checks it, or refuses
// it, and never crashes. The text is also read as a whole defaults file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/GameTables.hpp"
#include "game/core/RemoteConfigModule.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pv::LogCapture quiet;
    quiet.Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    for (const pv::RemoteVariableInfo& variable : pv::GameCore::Tables().remoteVariables)
        if (variable.assign) variable.assign(text, why);
    nlohmann::ordered_json defaults;
    pv::JsonReader::Parse(text, pv::RemoteConfigModule::kDefaultsLimits, defaults, why);
    return 0;
}
