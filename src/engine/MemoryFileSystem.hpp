#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/FileSystem.hpp"

namespace pv {

// Files held in a map, for tests. It can fail on demand: a crash part-way through the next durable
// write, a file that exists but cannot be read, or a file system that refuses every change.
class MemoryFileSystem : public FileSystem {
public:
    // Where the next durable write stops, as if the app died there.
    enum class CrashPoint {
        None,
        AfterTempWritten,  // the temp file is complete, nothing renamed
        AfterBackupMoved,  // the old file is already the backup, the temp not yet in place
    };

    std::optional<std::string> ReadFile(const std::string& path) override;
    bool WriteFileDurably(const std::string& path, std::string_view contents,
                          const std::string& backupPath = {}) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool Exists(const std::string& path) override;
    bool CreateDirectories(const std::string& folder) override;

    // Test set-up: puts a file in place at once (its folders too), bypassing every failure switch.
    void Put(const std::string& path, std::string contents);
    std::optional<std::string> Contents(const std::string& path) const;
    const std::map<std::string, std::string>& Files() const { return _files; }

    void CrashNextWrite(CrashPoint point) { _crash = point; }
    void SetUnreadable(const std::string& path, bool unreadable);
    void SetReadOnly(bool readOnly) { _readOnly = readOnly; }
    int DurableWrites() const { return _durableWrites; }

private:
    bool ParentExists(const std::string& path) const;
    void AddFolders(const std::string& folder);

    std::map<std::string, std::string> _files;
    std::set<std::string> _folders;
    std::set<std::string> _unreadable;
    CrashPoint _crash = CrashPoint::None;
    bool _readOnly = false;
    int _durableWrites = 0;
};

}  // namespace pv
