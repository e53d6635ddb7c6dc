// The save store opening a file of any bytes: it reads, recovers or starts fresh, never crashes, and
// what it keeps can be written and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/KeyValueFile.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "game/core/Save.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pv::LogCapture quiet;
    quiet.Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    pv::MemoryFileSystem fs;
    fs.Put("/d/plumvane", text);
    pv::Save save("plumvane", fs, "/d", [] { return pv::DateTime::FromCivil(2026, 12, 24, 10, 0, 0); });
    // Every key read as every type the game uses: a wrong type is a logged default, never a fault.
    for (const auto& [key, value] : save.MemoryFile().Values()) {
        (void)value;
        save.LoadValue<int>(key, 1);
        save.LoadValue<double>(key, 0.0);
        save.LoadValue<pv::DateTime>(key, pv::DateTime());
        save.LoadValue<std::vector<std::string>>(key, {}).push_back("x");
    }
    save.SyncMemoryFile();
    pv::KeyValueFile again;
    std::string why;
    if (!pv::KeyValueFile::Parse(save.MemoryFile().Serialize(), again, why)) __builtin_trap();
    return 0;
}
