/*
 * Holds the preferences in memory as a KeyValueFile and passes its serialized text to a
 * DurableDocument after a change. Getters look only at memory; both setters go through Set, which
 * skips a value equal to the stored one. Write does nothing when the document has no file system,
 * which is how the in-memory store works.
 */
#include "engine/PreferenceStore.hpp"

#include <utility>

#include "engine/Log.hpp"

namespace pv {
namespace {

const char* const kLogTag = "[Preferences]";

void LogWrongType(const std::string& key, const KeyValueFile::Value& stored, const char* wanted) {
    Log::Error(std::string(kLogTag) + " Key \"" + key + "\" holds " + KeyValueFile::Describe(stored) +
               " but was read as " + wanted + "; using the default");
}

}  // namespace

PreferenceStore::PreferenceStore() : _document(nullptr, {}, kFileName, kLogTag) {}

PreferenceStore::PreferenceStore(FileSystem& fileSystem, std::string folder, std::function<DateTime()> now)
    : _document(&fileSystem, std::move(folder), kFileName, kLogTag, std::move(now)) {
    // Loading runs in the constructor body because the callback fills _values and _loadedText,
    // which are declared after _document and so are constructed later than it.
    _document.Load([this](std::string_view text, std::string& why) {
        // Parsed into a local first, so a refused text leaves _values untouched.
        KeyValueFile read;
        if (!KeyValueFile::Parse(text, read, why)) return false;
        for (const auto& [key, value] : read.Values()) {
            auto type = KeyValueFile::TypeOf(value);
            // Only the two types the getters can return are accepted; one key of another type
            // refuses the whole text.
            if (type != KeyValueFile::ValueType::String && type != KeyValueFile::ValueType::Int32) {
                why = "key \"" + key + "\" holds " + KeyValueFile::Describe(value) + ", not string or int32";
                return false;
            }
        }
        _values = std::move(read);
        _loadedText = std::string(text);
        return true;
    });
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const KeyValueFile::Value* value = _values.Find(key);
    if (!value) return defaultValue;
    if (auto* text = std::get_if<std::string>(value)) return *text;
    LogWrongType(key, *value, "string");
    return defaultValue;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const KeyValueFile::Value* value = _values.Find(key);
    if (!value) return defaultValue;
    if (auto* number = std::get_if<int32_t>(value)) return *number;
    LogWrongType(key, *value, "int32");
    return defaultValue;
}

int PreferenceStore::CheckValues(const KeyValueFile::Checker& check) {
    std::vector<KeyValueFile::Repair> repairs = _values.RepairValues(check);
    if (repairs.empty()) return 0;
    // Reported with the text as it was loaded, and before Write replaces the file with the mended
    // values.
    _document.ReportRepairs(repairs, _loadedText);
    Write();
    return static_cast<int>(repairs.size());
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, int32_t{value}); }

void PreferenceStore::DeleteKey(const std::string& key) {
    if (_values.Remove(key)) Write();
}

void PreferenceStore::Set(const std::string& key, KeyValueFile::Value value) {
    const KeyValueFile::Value* old = _values.Find(key);
    // The comparison covers the type as well: a stored text "5" differs from the number 5, so it
    // is replaced and written.
    if (old && *old == value) return;
    _values.Set(key, std::move(value));
    Write();
}

void PreferenceStore::Write() {
    if (_document.HasFileSystem()) _document.Write(_values.Serialize());
}

}  // namespace pv
