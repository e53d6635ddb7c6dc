/*
 * Keeps files and folders in memory and can refuse writes, refuse reads of chosen files or stop a
 * durable write halfway. Files are entries by full path, folders a separate set, and ParentOf
 * links the two: WriteFileDurably and Rename demand that the parent folder is known, while Put
 * creates it. Put and Contents pass over the read-only flag and the unreadable marks, so a caller
 * can set up and inspect states the ordinary calls would refuse.
 */
#include "engine/MemoryFileSystem.hpp"

#include <utility>

namespace pv {
namespace {

// For a/b/c.txt this gives a/b; a path with no slash gives an empty text, which ParentExists takes
// as present.
std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> MemoryFileSystem::ReadFile(const std::string& path) {
    auto it = _files.find(path);
    if (it == _files.end()) {
        Fail("no such file");
        return std::nullopt;
    }
    if (_unreadable.count(path)) {
        Fail("permission denied");
        return std::nullopt;
    }
    return it->second;
}

bool MemoryFileSystem::WriteFileDurably(const std::string& path, std::string_view contents,
                                        const std::string& backupPath) {
    if (_readOnly) return Fail("read-only file system");
    if (!ParentExists(path)) return Fail("no such folder: " + ParentOf(path));
    const std::string temp = path + ".tmp";
    _files[temp] = std::string(contents);
    // The crash setting is used up here, so the next write runs through; a write refused above
    // leaves it armed.
    CrashPoint crash = std::exchange(_crash, CrashPoint::None);
    if (crash == CrashPoint::AfterTempWritten) return Fail("simulated crash after the temp file was written");
    // On a first write there is nothing to move, and an earlier backup stays as it is.
    if (!backupPath.empty() && _files.count(path)) {
        _files[backupPath] = std::move(_files[path]);
        _files.erase(path);
        _unreadable.erase(path);
    }
    // If a backup was just moved, the path itself is now missing: the old contents are at
    // backupPath and the new ones in the temp file.
    if (crash == CrashPoint::AfterBackupMoved) return Fail("simulated crash after the backup was moved");
    _files[path] = std::move(_files[temp]);
    _files.erase(temp);
    ++_durableWrites;
    return true;
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    if (_readOnly) return Fail("read-only file system");
    auto it = _files.find(from);
    if (it == _files.end()) return Fail("no such file");
    if (!ParentExists(to)) return Fail("no such folder: " + ParentOf(to));
    std::string contents = std::move(it->second);
    _files.erase(it);
    _files[to] = std::move(contents);
    if (_unreadable.erase(from)) _unreadable.insert(to);
    return true;
}

bool MemoryFileSystem::Remove(const std::string& path) {
    if (_readOnly) return Fail("read-only file system");
    _files.erase(path);
    // Dropping the mark keeps a later file of the same name readable.
    _unreadable.erase(path);
    return true;
}

bool MemoryFileSystem::Exists(const std::string& path) {
    return _files.count(path) > 0 || _folders.count(path) > 0;
}

bool MemoryFileSystem::CreateDirectories(const std::string& folder) {
    if (folder.empty() || _folders.count(folder)) return true;
    if (_readOnly) return Fail("read-only file system");
    if (_files.count(folder)) return Fail("a file stands in the way: " + folder);
    AddFolders(folder);
    return true;
}

void MemoryFileSystem::Put(const std::string& path, std::string contents) {
    AddFolders(ParentOf(path));
    _files[path] = std::move(contents);
}

std::optional<std::string> MemoryFileSystem::Contents(const std::string& path) const {
    auto it = _files.find(path);
    if (it == _files.end()) return std::nullopt;
    return it->second;
}

void MemoryFileSystem::SetUnreadable(const std::string& path, bool unreadable) {
    if (unreadable)
        _unreadable.insert(path);
    else
        _unreadable.erase(path);
}

bool MemoryFileSystem::ParentExists(const std::string& path) const {
    std::string parent = ParentOf(path);
    return parent.empty() || _folders.count(parent) > 0;
}

void MemoryFileSystem::AddFolders(const std::string& folder) {
    // For a/b/c this adds a/b/c, a/b and a, then stops at the empty parent.
    for (std::string f = folder; !f.empty(); f = ParentOf(f)) _folders.insert(f);
}

}  // namespace pv
