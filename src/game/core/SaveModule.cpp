/*
 * Holds the game's one save store and one preference store, each opened on first use in the
 * configured folder, or in memory when no file system is at hand. Calls turn the game's key into
 * the stored one and hand it to the save store: global keys go through unchanged, per-location
 * keys get the location's prefix. Configure has to come before the first read or write, because a
 * store that is open keeps its folder. Reset destroys both stores and raises a generation number,
 * by which holders of cached entries learn that their pointers are dead.
 */
#include "game/core/SaveModule.hpp"

#include <charconv>
#include <memory>

#include "engine/Log.hpp"
#include "game/core/SaveSlot.hpp"
#include "game/core/SaveValueRules.hpp"

namespace pv {
namespace {

struct SaveModuleState {
    FileSystem* fileSystem = nullptr;
    // Asked before a store is opened, so that a file system destroyed since Configure counts as
    // none and its pointer is not used.
    LifetimeRef fileSystemLife;
    std::string folder;
    std::function<DateTime()> now;
    std::unique_ptr<Save> save;
    std::unique_ptr<PreferenceStore> preferences;
};

// Built on the first call, so other static objects may use the module during their own
// construction.
SaveModuleState& State() {
    static SaveModuleState state;
    return state;
}

// Null when nothing usable was configured.
FileSystem* ConfiguredFileSystem() {
    SaveModuleState& state = State();
    if (state.fileSystem && state.fileSystemLife.Expired()) return nullptr;
    return state.fileSystem;
}

// Kept apart from SaveModuleState because Reset replaces that whole object: a counter inside it
// would start again at 0, and a pointer into the destroyed store could pass for a current one.
uint64_t& Generation() {
    static uint64_t generation = 0;
    return generation;
}

}  // namespace

void SaveModule::Configure(FileSystem& fileSystem, std::string folder, std::function<DateTime()> now) {
    SaveModuleState& state = State();
    // The new configuration is recorded even so, and a store not opened yet will use it.
    if (state.save || state.preferences)
        Log::Warning("[Save] Configure came after the store was opened; the open store keeps its folder");
    state.fileSystem = &fileSystem;
    state.fileSystemLife = fileSystem.Life();
    state.folder = std::move(folder);
    state.now = std::move(now);
}

// References to the stores, and lists read in place, are dead after this call, and values not yet
// synced are lost. A SaveSlot filled under generation 0 now compares it with 1 and reads afresh.
void SaveModule::Reset() {
    State() = SaveModuleState{};
    ++Generation();
}

uint64_t SaveModule::StoreGeneration() { return Generation(); }

// The choice between disk and memory is made once: a store opened before Configure stays in memory
// until Reset.
Save& SaveModule::SaveFile() {
    SaveModuleState& state = State();
    if (!state.save) {
        if (FileSystem* files = ConfiguredFileSystem()) {
            state.save = std::make_unique<Save>(std::string(FileName), *files, state.folder, state.now);
        } else {
            Log::Warning("[Save] No data folder configured; progress is kept in memory only");
            state.save = std::make_unique<Save>(std::string(FileName));
        }
    }
    return *state.save;
}

PreferenceStore& SaveModule::Preferences() {
    SaveModuleState& state = State();
    if (!state.preferences) {
        if (FileSystem* files = ConfiguredFileSystem()) {
            state.preferences = std::make_unique<PreferenceStore>(*files, state.folder, state.now);
            // Preferences are checked once, right after opening and before a caller sees them. The
            // lambda turns a Mend into the pair the store expects, the new value and the problem
            // text; nullopt leaves the value alone.
            state.preferences->CheckValues([](const std::string& key, const KeyValueFile::Value& value)
                                               -> std::optional<std::pair<KeyValueFile::Value, std::string>> {
                std::optional<SaveValueRules::Mend> mend = SaveValueRules::CheckPreference(key, value);
                if (!mend) return std::nullopt;
                return std::make_pair(std::move(mend->value), std::move(mend->problem));
            });
        } else {
            Log::Warning("[Preferences] No data folder configured; preferences are kept in memory only");
            state.preferences = std::make_unique<PreferenceStore>();
        }
    }
    return *state.preferences;
}

// Returns a copy, which stays good when a later call rewrites the shared buffer.
std::string SaveModule::LocationKey(int locationIndex, std::string_view key) {
    return ScratchLocationKey(locationIndex, key);
}

// Location 2 with "prestige" gives "L_2prestige". The 16 characters hold any 32-bit index with its
// sign, so the conversion's error code needs no test. The key must not be a view of an earlier
// result, since the buffer is overwritten before the key is appended.
const std::string& SaveModule::ScratchLocationKey(int locationIndex, std::string_view key) {
    static std::string buffer;
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, locationIndex);
    buffer.assign(LocationPrefix);
    buffer.append(digits, end.ptr);
    buffer.append(key);
    return buffer;
}

std::string SaveModule::LoadGlobalStringValue(const std::string& key, std::string defaultValue) {
    return SaveFile().LoadStringValue(key, std::move(defaultValue));
}

std::string SaveModule::LoadStringValue(const std::string& key, std::string defaultValue, bool global) {
    return SaveFile().LoadStringValue(KeyFor(key, global), std::move(defaultValue));
}

std::string SaveModule::LoadNLocationStringValue(int locationIndex, const std::string& key,
                                                 std::string defaultValue) {
    return SaveFile().LoadStringValue(LocationKey(locationIndex, key), std::move(defaultValue));
}

bool SaveModule::GlobalKeyExists(const std::string& key) { return SaveFile().KeyExists(key); }

bool SaveModule::LocalKeyExists(const std::string& key) { return SaveFile().KeyExists(KeyFor(key, false)); }

// Takes the key in its stored form, so a per-location key must already carry its prefix, as
// LocationKey builds it.
bool SaveModule::KeyExists(const std::string& key) { return SaveFile().KeyExists(key); }

bool SaveModule::SaveFileExists() { return SaveFile().SaveFileExists(); }

namespace {

// Read on nearly every per-location access, so through its kept entry (a global key: no recursion).
const SaveSlot<int>& CurrentLocationSlot() {
    static const SaveSlot<int> slot(std::string(SaveModule::CurrentLocationKey), true);
    return slot;
}

}  // namespace

int SaveModule::CurrentLocationId() { return CurrentLocationSlot().Load(0); }

// The write lands in the cache entry the slot points at, so the next CurrentLocationId, and with
// it each later per-location key, follows at once.
void SaveModule::SetCurrentLocation(int index) { SaveGlobalValue<int>(CurrentLocationSlot().Key(), index); }

int SaveModule::GetLocationPrestige(int locationIndex) {
    static const std::string key(PrestigeKey);
    return LoadNLocationValue<int>(locationIndex, key, 0);
}

int SaveModule::CurrentLocationPrestige() { return GetLocationPrestige(CurrentLocationId()); }

bool SaveModule::IsFirstLocationAndPrestige() {
    return CurrentLocationId() == 0 && CurrentLocationPrestige() == 0;
}

bool SaveModule::SyncMemoryFile() { return SaveFile().SyncMemoryFile(); }

int SaveModule::CheckValues() { return SaveFile().CheckValues(); }

// The run goes on with the old values after this; starting empty takes a Reset as well.
void SaveModule::DeleteSaveFile() { SaveFile().DeleteSaveFile(); }

}  // namespace pv
