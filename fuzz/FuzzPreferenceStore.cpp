// The preference store opening a file of any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/PreferenceStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pv::LogCapture quiet;
    // The capture is static, so without this its lines would pile up from input to input.
    quiet.Clear();
    pv::MemoryFileSystem fs;
    fs.Put("/d/preferences.json", std::string(reinterpret_cast<const char*>(data), size));
    pv::PreferenceStore store(fs, "/d");
    store.GetString("user_consent");
    store.GetInt("user_consent");
    store.GetString("sdk_consent_state");
    store.SetInt("user_consent", 1);
    store.SetString("nests_max_level", "20");
    pv::PreferenceStore reopened(fs, "/d");
    // Whatever bytes the first store opened, a value set through it must reach a second store; the
    // trap turns a lost write into a crash the fuzzer reports.
    if (reopened.GetInt("user_consent") != 1) __builtin_trap();
    return 0;
}
