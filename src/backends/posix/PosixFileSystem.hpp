#pragma once

#include "engine/FileSystem.hpp"

namespace pv {

// Files on a POSIX system. A durable write is open, write, fsync, close, rename, then fsync of the
// folder so the rename itself survives a power cut. Its temp file is "<file>.tmp-" plus a unique tail.
class PosixFileSystem : public FileSystem {
public:
    // For a folder thrown away after the run (the simulator's games): a write still replaces the file
    // whole through its temp and rename, but does not wait for the disk, which costs a simulated day
    // more than its play.
    void SetWaitForDisk(bool wait) { _waitForDisk = wait; }

    std::optional<std::string> ReadFile(const std::string& path) override;
    bool WriteFileDurably(const std::string& path, std::string_view contents,
                          const std::string& backupPath = {}) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool Exists(const std::string& path) override;
    bool CreateDirectories(const std::string& folder) override;
    void RemoveStaleTemporaries(const std::string& path) override;

    static constexpr const char* kTempMarker = ".tmp-";

private:
    bool FailErrno(int error, const std::string& message);

    bool _waitForDisk = true;
};

}  // namespace pv
