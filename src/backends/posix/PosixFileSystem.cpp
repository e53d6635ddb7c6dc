/*
 * Reads, replaces, renames and removes files through plain system calls, reporting failures
 * through Fail. WriteFileDurably is the centre: it completes the new contents in a temp file
 * beside the target, moves the old file aside when a backup is wanted, then renames the temp into
 * place. With _waitForDisk set it also flushes the file before the renames and the folder after
 * them. RemoveStaleTemporaries clears temp files that an interrupted write left behind.
 */
#include "backends/posix/PosixFileSystem.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pv {
namespace {

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can be opened as a
// folder.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take only part of the data, so the bytes taken are cut from the front and the rest is
// tried again. A signal that arrives before any byte is written is no failure.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes a rename or unlink in the folder durable. Some file systems refuse fsync on a folder; the
// data itself is already flushed then, so that is not an error.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Callers copy errno before they build the message or clean up, since calls such as close and
// unlink may overwrite it; that copy arrives here as `error`.
bool PosixFileSystem::FailErrno(int error, const std::string& message) {
    return Fail(message + ": " + std::strerror(error));
}

std::optional<std::string> PosixFileSystem::ReadFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        FailErrno(error, "cannot open " + path);
        return std::nullopt;
    }
    std::string out;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            FailErrno(error, "cannot read " + path);
            ::close(fd);
            return std::nullopt;
        }
        // Zero bytes mean the end of the file, so an empty file gives an empty string and not
        // nullopt.
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool PosixFileSystem::WriteFileDurably(const std::string& path, std::string_view contents,
                                       const std::string& backupPath) {
    // A name of its own, so two writers (or a writer and a leftover of a crash) never share a temp.
    std::string pattern = path + kTempMarker + "XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        return FailErrno(error, "cannot create " + pattern);
    }
    const std::string temp(name.data());
    ::fchmod(fd, 0644);
    // The flush has to come before the rename, or after a power cut the name could lead to
    // contents that never reached the disk.
    if (!WriteAll(fd, contents) || (_waitForDisk && ::fsync(fd) != 0)) {
        int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return FailErrno(error, "cannot write " + temp);
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return FailErrno(error, "cannot close " + temp);
    }
    bool movedToBackup = false;
    // On a first write there is no old file to move, so the backup step is skipped.
    if (!backupPath.empty() && ::access(path.c_str(), F_OK) == 0) {
        if (::rename(path.c_str(), backupPath.c_str()) != 0) {
            // The old file stays where it was: no new backup, but no lost file either.
            int error = errno;
            ::unlink(temp.c_str());
            return FailErrno(error, "cannot move " + path + " to " + backupPath);
        }
        movedToBackup = true;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        // The move to the backup left no file under the real name, so the old one is put back.
        if (movedToBackup) ::rename(backupPath.c_str(), path.c_str());
        return FailErrno(error, "cannot rename " + temp + " to " + path);
    }
    if (_waitForDisk) SyncFolder(FolderOf(path));
    return true;
}

void PosixFileSystem::RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const size_t slash = path.find_last_of('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTempMarker;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    // Names are gathered first and unlinked after the folder is closed, so it does not change
    // while it is being read.
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) stale.push_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        int error = errno;
        return FailErrno(error, "cannot rename " + from + " to " + to);
    }
    SyncFolder(FolderOf(to));
    return true;
}

// A file that is already gone counts as removed.
bool PosixFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        int error = errno;
        return FailErrno(error, "cannot remove " + path);
    }
    return true;
}

bool PosixFileSystem::Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool PosixFileSystem::CreateDirectories(const std::string& folder) {
    if (folder.empty()) return true;
    struct stat info;
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        return Fail("not a folder: " + folder);
    }
    // Makes one level per pass: "/a/b" tries "/a" at pos 2 and "/a/b" at pos 4. Starting at 1
    // steps over a leading slash, and EEXIST covers levels that are already there.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            int error = errno;
            return FailErrno(error, "cannot create folder " + part);
        }
    }
    // mkdir also reports EEXIST for a plain file, so the final path is checked once more.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Fail("not a folder: " + folder);
    return true;
}

}  // namespace pv
