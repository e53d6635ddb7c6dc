#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DateTime.hpp"
#include "engine/FileSystem.hpp"
#include "engine/KeyValueFile.hpp"
#include "engine/Lifetime.hpp"

namespace pv {

// One document file kept safe on disk, shared by the save file and the preference store.
// - A write goes to "<file>.tmp", is flushed, and replaces the file; the replaced file becomes
//   "<file>.bak", the previous good copy.
// - A file that exists but does not read is moved aside to "<file>.damaged-<YYYYMMDD-HHMMSS>" (a counter
//   is added when that name is taken), never overwritten or deleted; then the backup is tried, then an
//   empty document. The whole story is ONE log line naming the files.
// Without a file system the document lives in memory only: loads give nothing, writes do nothing.
class DurableDocument {
public:
    // Reads the text into its owner; false (owner untouched) with a reason when the text does not fit.
    using Reader = std::function<bool(std::string_view text, std::string& why)>;
    enum class Source { Fresh, File, Backup };

    // `logTag` starts every log line ("[Save]"). `now` names damaged files; without it they get a
    // counter only. It is called only while loading.
    DurableDocument(FileSystem* fileSystem, std::string folder, std::string fileName, std::string logTag,
                    std::function<DateTime()> now = {});

    // Fills the owner from the file, or from the backup when the file is missing or damaged.
    Source Load(const Reader& read);
    // Writes the whole text durably; logs and returns false on failure (the files on disk stay as they were).
    bool Write(std::string_view text);
    // After values of a loaded file were mended: keeps the file as it was loaded (`loadedText`) beside it
    // as a damaged copy, once per run, and logs one line per repair naming the file, the key, what was
    // wrong and the value used. The caller then writes the mended document.
    void ReportRepairs(const std::vector<KeyValueFile::Repair>& repairs, std::string_view loadedText);

    // Removes the file and its backup; damaged copies stay. True when both are gone.
    bool Delete();
    bool Exists();

    bool HasFileSystem() const { return _fileSystem != nullptr; }
    const std::string& Path() const { return _path; }
    std::string BackupPath() const { return _path + ".bak"; }

private:
    FileSystem* Files();
    // The damaged file's new name, or nullopt (and `why`) when it could not be moved.
    std::optional<std::string> MoveAside(const std::string& path, std::string& why);
    // Reads a path through `read`; nullopt on success, else why it failed.
    std::optional<std::string> TryRead(const std::string& path, const Reader& read);
    std::string DamagedName(const std::string& path);

    FileSystem* _fileSystem;
    LifetimeRef _fileSystemLife;
    std::string _folder;
    std::string _path;
    std::string _logTag;
    std::function<DateTime()> _now;
    // False once a damaged file could not be moved aside: writing would destroy it.
    bool _writable = true;
    bool _reportedLostFileSystem = false;
    bool _reportedReadOnly = false;
    // Where the file as it was before its values were mended is kept; empty until then.
    std::string _keptCopy;
};

}  // namespace pv
