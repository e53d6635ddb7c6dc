#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/DateTime.hpp"
#include "engine/DurableDocument.hpp"
#include "engine/FileSystem.hpp"
#include "engine/KeyValueFile.hpp"
#include "game/core/UpgradeMethod.hpp"

namespace pv {

// The value types the game keeps in its save file.
template <class T>
concept SaveValueType = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, int64_t> ||
    std::is_same_v<T, double> || std::is_same_v<T, DateTime> || std::is_same_v<T, UpgradeMethod> ||
    std::is_same_v<T, std::vector<std::string>> || std::is_same_v<T, std::string>;

// What a read returns: a copy, except for lists, which come back as the cached object itself so that
// callers change them in place and then save them.
template <class T>
struct SaveRead {
    using type = T;
};
template <>
struct SaveRead<std::vector<std::string>> {
    using type = std::vector<std::string>&;
};
template <class T>
using SaveReadT = typename SaveRead<T>::type;

// The save file held in memory plus the run's cache of every value read or written. Writes reach the
// disk only through SyncMemoryFile.
class Save {
public:
    using CachedValue = std::variant<bool, int, int64_t, double, DateTime, UpgradeMethod,
                                     std::vector<std::string>, std::string>;

    // In memory only: nothing is read or written.
    explicit Save(std::string path);
    // Opens `path` in `folder`; a damaged file is moved aside and its backup used.
    Save(std::string path, FileSystem& fileSystem, std::string folder, std::function<DateTime()> now = {});

    // The cached value; else the stored one; else the default, which is then remembered for the run.
    // A key holding another type logs an error and gives the default.
    template <SaveValueType T>
    SaveReadT<T> LoadValue(const std::string& key, T defaultValue);
    std::string LoadStringValue(const std::string& key, std::string defaultValue);
    template <SaveValueType T>
    void SaveValue(const std::string& key, T value);
    template <SaveValueType T>
    void SaveValueAndSync(const std::string& key, T value) {
        SaveValue(key, std::move(value));
        SyncMemoryFile();
    }

    // The run's cached value of `key`, or null before its first read or write. Entries are never
    // dropped, so the pointer holds for this store's life (a write of another type changes what it holds).
    const CachedValue* Cached(const std::string& key) const {
        auto cached = _localValues.find(key);
        return cached == _localValues.end() ? nullptr : &cached->second;
    }
    // Whether the memory file holds the key (the cache is not consulted).
    bool KeyExists(const std::string& key) const { return _memoryFile.Has(key); }
    bool SaveFileExists() { return _document.Exists(); }
    // False when nothing was written (no file system, or a write error, which is logged).
    bool SyncMemoryFile();
    // Deletes the file and its backup on disk; memory and cache stay as they are.
    void DeleteSaveFile();

    // Checks every stored value against its meaning (SaveValueRules): each bad one is logged, replaced
    // by the nearest sane value in memory and in the cache, and written back; the file as it was is
    // kept aside once. Runs when the file opens and again once the tables are known. The repairs made.
    int CheckValues();

    const std::string& Path() const { return _path; }
    const KeyValueFile& MemoryFile() const { return _memoryFile; }

private:
    std::string _path;
    std::function<DateTime()> _now;
    // The text the file was opened from, kept for the damaged copy should a value need mending.
    std::string _loadedText;
    std::set<std::string> _mendedKeys;
    DurableDocument _document;
    KeyValueFile _memoryFile;
    // References into it are handed out for lists; node-based, so they survive rehashing.
    std::unordered_map<std::string, CachedValue> _localValues;
    // Lists handed out for keys that hold another type, so that callers can still change them in place.
    std::unordered_map<std::string, std::vector<std::string>> _mismatchedLists;
};

}  // namespace pv
