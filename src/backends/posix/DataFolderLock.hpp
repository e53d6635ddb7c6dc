#pragma once

#include <memory>
#include <string>

namespace pv {

// One game per data folder: an exclusive OS lock on "<folder>/plumvane.lock", held for the life of the
// process. The OS drops it when the process ends in any way, so a killed game never leaves the folder
// locked. The file holds the owner's process id, for the message a second game prints.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "plumvane.lock";

    // The lock, or null with the reason in `why`. `inUse` is true when another process holds it.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string& why, bool& inUse);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace pv
