#pragma once

#include <functional>
#include <string>

#include "engine/DateTime.hpp"
#include "engine/DurableDocument.hpp"
#include "engine/FileSystem.hpp"
#include "engine/KeyValueFile.hpp"

namespace pv {

// The small preference store: text and integer values under string keys, kept apart from the save
// file. Every change is written to disk at once, durably, with the same backup and recovery rules.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "preferences.json";

    // In memory only.
    PreferenceStore();
    // Reads "preferences.json" in `folder` (recovering from damage as the save file does).
    PreferenceStore(FileSystem& fileSystem, std::string folder, std::function<DateTime()> now = {});

    bool HasKey(const std::string& key) const { return _values.Has(key); }
    // A key holding the other type logs an error and gives the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);

    const std::string& Path() const { return _document.Path(); }

    // Mends the values the check refuses, logs each, keeps the file as it was aside once and writes
    // the mended store. The repairs made.
    int CheckValues(const KeyValueFile::Checker& check);

private:
    void Set(const std::string& key, KeyValueFile::Value value);
    void Write();

    DurableDocument _document;
    KeyValueFile _values;
    std::string _loadedText;
};

}  // namespace pv
