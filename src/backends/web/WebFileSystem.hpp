#pragma once

#include <functional>

#include "backends/posix/PosixFileSystem.hpp"

namespace pv {

// The browser's files: Emscripten's file system, whose save folder lives in memory and is copied to
// the browser's database by the page. Every change that must last tells the page so, and it copies
// the folder out soon after; a durable write is durable once that copy lands.
class WebFileSystem : public PosixFileSystem {
public:
    using Changed = std::function<void()>;
    explicit WebFileSystem(Changed changed) : _changed(std::move(changed)) {}

    bool WriteFileDurably(const std::string& path, std::string_view contents,
                          const std::string& backupPath = {}) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;

private:
    bool Tell(bool ok);
    Changed _changed;
};

}  // namespace pv
