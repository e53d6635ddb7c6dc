/*
 * Copies the save out of the data folder as text and puts such a text back, working on the file
 * and not on the open store. Both directions go through Check, whose first failing test decides
 * the message. Progress still in memory is therefore missing from an export until SyncMemoryFile
 * has run, and an import does not change the values the running game holds.
 */
#include "game/core/SaveTransfer.hpp"

#include <nlohmann/json.hpp>

#include "engine/KeyValueFile.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {
namespace {

constexpr const char* kSessionKey = "session";

std::string SavePath(const std::string& folder) {
    return JoinPath(folder, std::string(SaveModule::FileName));
}

}  // namespace

SaveTransfer::Result SaveTransfer::Check(std::string_view text, const std::string& what) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded())
        return {false, what + " is not a Plumvane save: it is not JSON text (or it is cut short)"};
    if (!doc.is_object() || !doc.contains("values") || !doc.contains("version"))
        return {false, what + " is not a Plumvane save: it has no version and values"};
    const nlohmann::json& version = doc["version"];
    // Tested before the full parse, so that a newer format is answered with advice to update and
    // not reported as damage. A version that is not an integer passes here and is left to Parse.
    if (version.is_number_integer() && version.get<long long>() > KeyValueFile::kVersion)
        return {false, what + " was written by a newer version of Plumvane (save format " +
                           std::to_string(version.get<long long>()) + "; this version reads format " +
                           std::to_string(KeyValueFile::kVersion) + "): update the game to load it"};
    KeyValueFile save;
    std::string why;
    if (!KeyValueFile::Parse(text, save, why)) return {false, what + " is damaged: " + why};
    // The session count tells a save from other files of the same format. It must be stored as
    // 64-bit; a 32-bit number under this key is refused too.
    const KeyValueFile::Value* session = save.Find(kSessionKey);
    if (session == nullptr || KeyValueFile::TypeOf(*session) != KeyValueFile::ValueType::Int64)
        return {false,
                what + " is not a Plumvane save: it has no session count (is it the preferences file?)"};
    return {true, what + " is a Plumvane save of session " + std::to_string(std::get<int64_t>(*session)) +
                      " with " + std::to_string(save.Size()) + " values"};
}

std::optional<std::string> SaveTransfer::Export(FileSystem& files, const std::string& folder,
                                                std::string& why) {
    const std::string path = SavePath(folder);
    std::optional<std::string> text = files.ReadFile(path);
    if (!text) {
        // Exists separates a file that cannot be read from a player who has no save yet.
        why = files.Exists(path) ? "the save " + path + " cannot be read: " + files.LastError()
                                 : "there is no save in " + folder + " yet";
        return std::nullopt;
    }
    const Result check = Check(*text, "the save " + path);
    if (!check.ok) {
        why = check.message;
        return std::nullopt;
    }
    // The text goes out exactly as read, not rebuilt from parsed values.
    return text;
}

SaveTransfer::Result SaveTransfer::Import(FileSystem& files, const std::string& folder, std::string_view text,
                                          const std::string& what) {
    Result check = Check(text, what);
    if (!check.ok) return {false, check.message + "; the current save is kept"};
    const std::string path = SavePath(folder);
    // The folder comes first, since it may not exist on a new device; if creating it fails, the
    // write is not tried.
    if (!files.CreateDirectories(folder) || !files.WriteFileDurably(path, text, path + ".bak"))
        return {false, "the save could not be written to " + path + " (" + files.LastError() +
                           "); the current save is kept"};
    return {true, check.message + ": imported; the save it replaces is kept as " + path + ".bak"};
}

}  // namespace pv
