#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/DateTime.hpp"
#include "engine/FileSystem.hpp"
#include "engine/PreferenceStore.hpp"
#include "game/core/Save.hpp"

namespace pv {

// The class-wide save store the whole game uses. Global keys are stored as they are; per-location
// keys as "L_" + location index + key. Writes go to memory; only SyncMemoryFile reaches the disk.
//
// The app calls Configure once before first use with the data folder it chose; the save file and the
// preference store are opened there on first use. Unconfigured, both live in memory only (one warning).
class SaveModule {
public:
    static constexpr std::string_view FileName = "plumvane";
    static constexpr std::string_view LocationPrefix = "L_";
    static constexpr std::string_view PrestigeKey = "prestige";
    static constexpr std::string_view CurrentLocationKey = "current_location";

    // `fileSystem` must outlive every use of the store; `now` names damaged files when they are moved aside.
    static void Configure(FileSystem& fileSystem, std::string folder, std::function<DateTime()> now = {});
    // Forgets the stores and the configuration without writing anything (tests; a restart).
    static void Reset();
    // Moves on at every Reset: whoever keeps a pointer into the store's cache (Save::Cached) lets it
    // go when this is no longer the number it was taken under.
    static uint64_t StoreGeneration();

    static Save& SaveFile();
    static PreferenceStore& Preferences();

    template <SaveValueType T>
    static SaveReadT<T> LoadGlobalValue(const std::string& key, T defaultValue) {
        return SaveFile().LoadValue<T>(key, std::move(defaultValue));
    }
    template <SaveValueType T>
    static void SaveGlobalValue(const std::string& key, T value) {
        SaveFile().SaveValue<T>(key, std::move(value));
    }
    template <SaveValueType T>
    static SaveReadT<T> LoadValue(const std::string& key, T defaultValue, bool global) {
        return SaveFile().LoadValue<T>(KeyFor(key, global), std::move(defaultValue));
    }
    template <SaveValueType T>
    static void SaveValue(const std::string& key, T value, bool global) {
        SaveFile().SaveValue<T>(KeyFor(key, global), std::move(value));
    }
    template <SaveValueType T>
    static void SaveValueAndSync(const std::string& key, T value, bool global) {
        SaveFile().SaveValueAndSync<T>(KeyFor(key, global), std::move(value));
    }
    template <SaveValueType T>
    static SaveReadT<T> LoadNLocationValue(int locationIndex, const std::string& key, T defaultValue) {
        return SaveFile().LoadValue<T>(ScratchLocationKey(locationIndex, key), std::move(defaultValue));
    }
    template <SaveValueType T>
    static void SaveNLocationValue(int locationIndex, const std::string& key, T value) {
        SaveFile().SaveValue<T>(ScratchLocationKey(locationIndex, key), std::move(value));
    }

    // The store's cached entry of `key` (Save::Cached), or null before its first read or write.
    static const Save::CachedValue* CachedEntry(const std::string& key, bool global) {
        return SaveFile().Cached(KeyFor(key, global));
    }

    static std::string LoadGlobalStringValue(const std::string& key, std::string defaultValue);
    static std::string LoadStringValue(const std::string& key, std::string defaultValue, bool global);
    static std::string LoadNLocationStringValue(int locationIndex, const std::string& key,
                                                std::string defaultValue);

    static bool GlobalKeyExists(const std::string& key);
    static bool LocalKeyExists(const std::string& key);
    static bool KeyExists(const std::string& key);
    static bool SaveFileExists();

    static int CurrentLocationId();
    // Memory only, like every other write.
    static void SetCurrentLocation(int index);
    static int GetLocationPrestige(int locationIndex);
    static int CurrentLocationPrestige();
    static bool IsFirstLocationAndPrestige();

    static bool SyncMemoryFile();
    static void DeleteSaveFile();
    // Checks the saved values again now that the tables bounding them are known (Save::CheckValues).
    static int CheckValues();

    // "L_" + index + key, nothing in between.
    static std::string LocationKey(int locationIndex, std::string_view key);

private:
    // LocationKey written into one buffer kept for the run, so hot reads allocate nothing. Valid until
    // the next call: the store only looks the key up or copies it.
    static const std::string& ScratchLocationKey(int locationIndex, std::string_view key);
    // The key itself when global, else the current location's key (read at the moment of the call).
    static const std::string& KeyFor(const std::string& key, bool global) {
        return global ? key : ScratchLocationKey(CurrentLocationId(), key);
    }
};

}  // namespace pv
