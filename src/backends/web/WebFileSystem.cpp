/*
 * Passes writes, renames and removals to the POSIX file system and, through Tell, calls the change
 * callback only after those that succeeded.
 */
#include "backends/web/WebFileSystem.hpp"

namespace pv {

bool WebFileSystem::Tell(bool ok) {
    // An empty callback is skipped, since calling an empty std::function throws.
    if (ok && _changed) _changed();
    return ok;
}

bool WebFileSystem::WriteFileDurably(const std::string& path, std::string_view contents,
                                     const std::string& backupPath) {
    return Tell(PosixFileSystem::WriteFileDurably(path, contents, backupPath));
}

bool WebFileSystem::Rename(const std::string& from, const std::string& to) {
    return Tell(PosixFileSystem::Rename(from, to));
}

bool WebFileSystem::Remove(const std::string& path) { return Tell(PosixFileSystem::Remove(path)); }

}  // namespace pv
