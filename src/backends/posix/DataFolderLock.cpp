/*
 * Takes an flock on a file in the data folder and keeps its descriptor in the returned object,
 * whose destructor closes it and so drops the lock. Acquire opens, locks, then writes the process
 * id, in that order, so a refused game can read the holder's id but does not change it.
 */
#include "backends/posix/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/FileSystem.hpp"

namespace pv {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string& why,
                                                        bool& inUse) {
    inUse = false;
    const std::string path = JoinPath(folder, kFileName);
    // Opening an existing lock file changes nothing in it: a refused second game touches no file.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
    // game to end.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        if (error == EWOULDBLOCK) {
            inUse = true;
            char pid[32] = {};
            ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
            std::string owner(pid, n > 0 ? static_cast<size_t>(n) : 0);
            while (!owner.empty() && (owner.back() == '\n' || owner.back() == ' ')) owner.pop_back();
            why = "the data folder " + folder + " is in use by another game" +
                  (owner.empty() ? std::string() : " (process " + owner + ")");
        } else {
            why = "cannot lock " + path + ": " + std::strerror(error);
        }
        ::close(fd);
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first because the old id may be longer: "42\n" written over "12345\n" would leave
    // "42\n45\n".
    if (::ftruncate(fd, 0) == 0) {
        ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)ignored;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(_fd); }

}  // namespace pv
