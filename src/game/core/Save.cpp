/*
 * Keeps typed save values in two layers: _memoryFile holds the document as it will be written, and
 * _localValues caches what was read or saved in this run. LoadValue fills the cache from the
 * memory file or the default, and SaveValue updates both layers. Neither touches the disk;
 * SyncMemoryFile has to be called for that. CheckValues mends bad values in both layers and then
 * writes the result. A value read as another type than it holds is logged and answered with the
 * default, not converted.
 */
#include "game/core/Save.hpp"

#include <optional>
#include <utility>

#include "engine/Log.hpp"
#include "game/core/SaveValueRules.hpp"

namespace pv {
namespace {

const char* const kLogTag = "[Save]";
const char* const kUpgradeMethodType = "UpgradeMethod";

template <class T>
const char* NameOf() {
    // A type without a branch of its own is reported as "string", so a newly supported type needs
    // one here.
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, int>)
        return "int32";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "int64";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, DateTime>)
        return "datetime";
    else if constexpr (std::is_same_v<T, UpgradeMethod>)
        return "enum UpgradeMethod";
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
        return "strings";
    else
        return "string";
}

const char* DescribeCached(const Save::CachedValue& value) {
    return std::visit([](const auto& v) { return NameOf<std::decay_t<decltype(v)>>(); }, value);
}

void LogWrongType(const std::string& key, const std::string& held, const char* wanted) {
    Log::Error(std::string(kLogTag) + " Key \"" + key + "\" holds " + held + " but was read as " + wanted +
               "; using the default");
}

template <class T>
KeyValueFile::Value ToFile(const T& value) {
    // The alternative is named explicitly so that the variant does not pick one by implicit
    // conversion. The enum is stored as its int32 number.
    if constexpr (std::is_same_v<T, UpgradeMethod>)
        return KeyValueFile::Value(std::in_place_type<int32_t>, static_cast<int32_t>(value));
    else if constexpr (std::is_same_v<T, int>)
        return KeyValueFile::Value(std::in_place_type<int32_t>, value);
    else
        return KeyValueFile::Value(std::in_place_type<T>, value);
}

// The stored value as a T; nullopt (and a logged error) when it is not one.
template <class T>
std::optional<T> FromFile(const std::string& key, const KeyValueFile::Value& stored) {
    if constexpr (std::is_same_v<T, UpgradeMethod>) {
        // Written as its number; saves written before kept its name, which still reads.
        if (const auto* n = std::get_if<int32_t>(&stored)) {
            // Only known numbers become an enum value: a stored 2 is logged and yields nullopt
            // rather than an UpgradeMethod that no code handles.
            if (*n == static_cast<int32_t>(UpgradeMethod::One)) return UpgradeMethod::One;
            if (*n == static_cast<int32_t>(UpgradeMethod::Max)) return UpgradeMethod::Max;
            Log::Error(std::string(kLogTag) + " Key \"" + key + "\" holds UpgradeMethod " +
                       std::to_string(*n) + ", which is neither One (0) nor Max (1); using the default");
            return std::nullopt;
        }
        if (const auto* e = std::get_if<KeyValueFile::Enum>(&stored); e && e->type == kUpgradeMethodType) {
            if (e->name == "One") return UpgradeMethod::One;
            if (e->name == "Max") return UpgradeMethod::Max;
            Log::Error(std::string(kLogTag) + " Key \"" + key + "\" holds UpgradeMethod \"" + e->name +
                       "\", which is neither One nor Max; using the default");
            return std::nullopt;
        }
    } else {
        using Stored = std::conditional_t<std::is_same_v<T, int>, int32_t, T>;
        // The alternative must match exactly: an int32 in the file read as int64_t counts as a
        // wrong type, even though the number would fit.
        if (const auto* v = std::get_if<Stored>(&stored)) return *v;
    }
    LogWrongType(key, KeyValueFile::Describe(stored), NameOf<T>());
    return std::nullopt;
}

}  // namespace

// Without a file system the save lives in memory only, and SyncMemoryFile returns false. _document
// is given the _path member because the parameter has been moved from, so _path must be declared
// before _document.
Save::Save(std::string path) : _path(std::move(path)), _document(nullptr, {}, _path, kLogTag) {}

// now is copied into _now before it is moved into _document, which relies on _now being declared
// first.
Save::Save(std::string path, FileSystem& fileSystem, std::string folder, std::function<DateTime()> now)
    : _path(std::move(path)),
      _now(now),
      _document(&fileSystem, std::move(folder), _path, kLogTag, std::move(now)) {
    _document.Load([this](std::string_view text, std::string& why) {
        if (!KeyValueFile::Parse(text, _memoryFile, why)) return false;
        // The text is remembered only after a successful parse; CheckValues passes it on when it
        // reports repairs.
        _loadedText = std::string(text);
        return true;
    });
    CheckValues();
}

int Save::CheckValues() {
    const std::optional<DateTime> now = _now ? std::optional<DateTime>(_now()) : std::nullopt;
    std::vector<KeyValueFile::Repair> repairs =
        _memoryFile.RepairValues([now](const std::string& key, const KeyValueFile::Value& value)
                                     -> std::optional<std::pair<KeyValueFile::Value, std::string>> {
            std::optional<SaveValueRules::Mend> mend = SaveValueRules::Check(key, value, now);
            if (!mend) return std::nullopt;
            return std::make_pair(std::move(mend->value), std::move(mend->problem));
        });
    if (repairs.empty()) return 0;
    // A key mended at open and again by its table once that is known is still one line.
    std::vector<KeyValueFile::Repair> fresh;
    // The insert succeeds only the first time a key is mended in this run, so a second mend is
    // applied but not reported again.
    for (const KeyValueFile::Repair& repair : repairs)
        if (_mendedKeys.insert(repair.key).second) fresh.push_back(repair);
    _document.ReportRepairs(fresh, _loadedText);
    // A value already read this run is replaced too, so the game goes on with the sane one.
    for (const KeyValueFile::Repair& repair : repairs) {
        auto cached = _localValues.find(repair.key);
        if (cached == _localValues.end()) continue;
        // Dereferenced unchecked, so a repaired key must still exist in the memory file after
        // RepairValues.
        const KeyValueFile::Value& stored = *_memoryFile.Find(repair.key);
        std::visit(
            [&](auto& held) {
                using T = std::decay_t<decltype(held)>;
                if constexpr (!std::is_same_v<T, std::vector<std::string>>) {
                    if (std::optional<T> value = FromFile<T>(repair.key, stored)) held = *value;
                }
            },
            cached->second);
    }
    SyncMemoryFile();
    // Counts each repair of this pass, including those left out of the report because their key
    // was mended before.
    return static_cast<int>(repairs.size());
}

template <SaveValueType T>
SaveReadT<T> Save::LoadValue(const std::string& key, T defaultValue) {
    if (auto cached = _localValues.find(key); cached != _localValues.end()) {
        if (T* value = std::get_if<T>(&cached->second)) return *value;
        LogWrongType(key, DescribeCached(cached->second), NameOf<T>());
        if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            // A list is returned from storage that outlives the call, so the default is parked
            // under its key instead of replacing the cached value of the other type.
            auto& scratch = _mismatchedLists[key];
            scratch = std::move(defaultValue);
            return scratch;
        } else {
            return defaultValue;
        }
    }
    T value = std::move(defaultValue);
    if (const KeyValueFile::Value* stored = _memoryFile.Find(key)) {
        if (std::optional<T> read = FromFile<T>(key, *stored)) value = std::move(*read);
    }
    // The default is cached as well, so the first one given holds for the run: with nothing
    // stored, reading a key with default 5 and then with 7 returns 5 both times. It is not put
    // into the memory file.
    auto [slot, inserted] = _localValues.try_emplace(key, std::in_place_type<T>, std::move(value));
    return std::get<T>(slot->second);
}

std::string Save::LoadStringValue(const std::string& key, std::string defaultValue) {
    return LoadValue<std::string>(key, std::move(defaultValue));
}

template <SaveValueType T>
void Save::SaveValue(const std::string& key, T value) {
    // Set first, because value may be moved into the cache below.
    _memoryFile.Set(key, ToFile(value));
    auto cached = _localValues.find(key);
    if (cached == _localValues.end())
        _localValues.try_emplace(key, std::in_place_type<T>, std::move(value));
    else if (T* held = std::get_if<T>(&cached->second))
        *held = std::move(value);  // in place, so a list handed out earlier stays the cached one
    else
        cached->second.template emplace<T>(std::move(value));
}

bool Save::SyncMemoryFile() {
    if (!_document.HasFileSystem()) return false;
    return _document.Write(_memoryFile.Serialize());
}

// Leaves _memoryFile and _localValues as they are, so reads go on returning the old values after
// the file is deleted.
void Save::DeleteSaveFile() {
    if (_document.HasFileSystem()) _document.Delete();
}

// The templates are defined in this source file, so other files can link only against the eight
// types instantiated here. A new type has to be added to this list.
#define PV_SAVE_VALUE_TYPE(T)                                        \
    template SaveReadT<T> Save::LoadValue<T>(const std::string&, T); \
    template void Save::SaveValue<T>(const std::string&, T);
PV_SAVE_VALUE_TYPE(bool)
PV_SAVE_VALUE_TYPE(int)
PV_SAVE_VALUE_TYPE(int64_t)
PV_SAVE_VALUE_TYPE(double)
PV_SAVE_VALUE_TYPE(DateTime)
PV_SAVE_VALUE_TYPE(UpgradeMethod)
PV_SAVE_VALUE_TYPE(std::vector<std::string>)
PV_SAVE_VALUE_TYPE(std::string)
#undef PV_SAVE_VALUE_TYPE

}  // namespace pv
