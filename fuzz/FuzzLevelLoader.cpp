// The level loader given any level text beside the shipped balance: it builds the world or refuses
// it with its lines, never crashes, hangs or runs out of memory.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/boot/GameComponents.hpp"
#include "game/world/LevelLoader.hpp"

namespace {

std::string ShippedBalance() {
    std::ifstream in(std::string(PLUMVANE_SOURCE_DIR) + "/data/rcDefault.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pv::LogCapture quiet;
    static const std::string balance = ShippedBalance();
    static bool registered = (pv::RegisterGameComponents(), true);
    (void)registered;
    quiet.Clear();
    pv::Engine engine(1);
    pv::LevelLoader::LoadFromText(engine.GetWorld(), std::string(reinterpret_cast<const char*>(data), size),
                                  balance);
    pv::LevelLoader::Reset();
    return 0;
}
