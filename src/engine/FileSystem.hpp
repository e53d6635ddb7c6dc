#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Lifetime.hpp"

namespace pv {

// The engine's only way to files. A backend supplies the real one; tests use MemoryFileSystem.
// Failing calls return false (or nullopt) and leave the reason in LastError().
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole file, or nullopt when it is absent or cannot be read.
    virtual std::optional<std::string> ReadFile(const std::string& path) = 0;

    // Writes a temp file beside `path` (a name no other write uses), flushes it to the device, then
    // renames it over `path`, so `path` holds either the old or the new contents whatever happens. When
    // `backupPath` is not empty and `path` exists, `path` is renamed to `backupPath` after the flush and
    // before the temp takes its place. The parent folder must exist.
    virtual bool WriteFileDurably(const std::string& path, std::string_view contents,
                                  const std::string& backupPath = {}) = 0;

    // Replaces `to` if it exists.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // True when the file is gone afterwards (also when it never existed).
    virtual bool Remove(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // mkdir -p of a folder.
    virtual bool CreateDirectories(const std::string& folder) = 0;
    // Deletes the temp files that writes of `path` left behind when the app died mid-write. Only the
    // owner of the data folder calls it.
    virtual void RemoveStaleTemporaries(const std::string& /*path*/) {}

    const std::string& LastError() const { return _lastError; }
    // Holders that may outlive the file system check this before each call.
    LifetimeRef Life() const { return _life.Ref(); }

protected:
    bool Fail(std::string reason) {
        _lastError = std::move(reason);
        return false;
    }

private:
    std::string _lastError;
    Lifetime _life;
};

// "folder/name"; just `name` when the folder is empty.
inline std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace pv
