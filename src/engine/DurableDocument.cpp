/*
 * Keeps a text document on disk beside a backup copy and refuses to write over a damaged file that
 * could not be moved away. Load offers the file, then the backup, to the caller's reader and
 * renames whatever cannot be read. A failed rename clears _writable, after which Write and Delete
 * refuse, so Load has to come before the first Write for that protection to work. Public
 * operations first go through Files(), which gives null once the file system is gone.
 */
#include "engine/DurableDocument.hpp"

#include <cstdio>
#include <utility>

#include "engine/Log.hpp"

namespace pv {

// The path is joined from the member _folder, since the parameter has been moved from by then;
// _folder must therefore be declared before _path in the class.
DurableDocument::DurableDocument(FileSystem* fileSystem, std::string folder, std::string fileName,
                                 std::string logTag, std::function<DateTime()> now)
    : _fileSystem(fileSystem),
      _fileSystemLife(fileSystem ? fileSystem->Life() : LifetimeRef()),
      _folder(std::move(folder)),
      _path(JoinPath(_folder, fileName)),
      _logTag(std::move(logTag)),
      _now(std::move(now)) {}

// The raw pointer may be used only while the life token taken at construction holds. A null file
// system is accepted silently, while one that was lost later is logged once.
FileSystem* DurableDocument::Files() {
    if (!_fileSystem) return nullptr;
    if (_fileSystemLife.Expired()) {
        if (!_reportedLostFileSystem)
            Log::Error(_logTag + " The file system of " + _path + " is gone; keeping everything in memory");
        _reportedLostFileSystem = true;
        return nullptr;
    }
    return _fileSystem;
}

// The result is inverted: nullopt means the text was read, and a string is the reason it was not.
// It uses _fileSystem directly, so the caller must have checked Files() first.
std::optional<std::string> DurableDocument::TryRead(const std::string& path, const Reader& read) {
    std::optional<std::string> text = _fileSystem->ReadFile(path);
    if (!text) return "cannot open it: " + _fileSystem->LastError();
    std::string why;
    if (read(*text, why)) return std::nullopt;
    return why.empty() ? std::string("unreadable") : why;
}

// With a clock, a.txt becomes a.txt.damaged-20261223-100500, and a second one within that second
// gets -2 at the end. The loop goes on until a name is free, so an earlier damaged copy is not
// replaced.
std::string DurableDocument::DamagedName(const std::string& path) {
    std::string base = path + ".damaged";
    if (_now) {
        DateTime::Civil c = _now().ToCivil();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", c.year, c.month, c.day, c.hour,
                      c.minute, c.second);
        base += stamp;
    }
    std::string name = base;
    for (int n = 2; _fileSystem->Exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Returns the new name, or nullopt with the reason in `why`. A failure here turns the whole
// document read-only, even when it is only the backup that could not be moved.
std::optional<std::string> DurableDocument::MoveAside(const std::string& path, std::string& why) {
    std::string name = DamagedName(path);
    if (_fileSystem->Rename(path, name)) return name;
    why = _fileSystem->LastError();
    // A damaged file left in place must never be written over.
    _writable = false;
    return std::nullopt;
}

DurableDocument::Source DurableDocument::Load(const Reader& read) {
    if (!Files()) return Source::Fresh;
    // Temps of writes that a crash cut short; the file or its backup is complete without them.
    _fileSystem->RemoveStaleTemporaries(_path);
    const std::string backup = BackupPath();
    std::string line = _logTag + " ";
    const bool filePresent = _fileSystem->Exists(_path);
    if (filePresent) {
        std::optional<std::string> why = TryRead(_path, read);
        if (!why) return Source::File;
        line += _path + " could not be read (" + *why + ")";
        std::string moveWhy;
        if (std::optional<std::string> moved = MoveAside(_path, moveWhy))
            line += "; moved it to " + *moved;
        else
            line += "; could not move it aside (" + moveWhy + "), so it is left untouched";
    } else if (_fileSystem->Exists(backup)) {
        // A write interrupted between its two renames leaves the backup without the file.
        line += _path + " is missing";
    } else {
        return Source::Fresh;
    }

    // Reached only when the file is damaged, or is missing while a backup exists.
    Source source = Source::Fresh;
    if (!_fileSystem->Exists(backup)) {
        line += "; no previous copy, starting fresh";
    } else if (std::optional<std::string> why = TryRead(backup, read); !why) {
        line += "; loaded the previous copy " + backup;
        // The backup's text is in use now, but Load does not put the file back; that takes a later
        // Write.
        source = Source::Backup;
    } else {
        line += "; the previous copy " + backup + " could not be read either (" + *why + ")";
        std::string moveWhy;
        if (std::optional<std::string> moved = MoveAside(backup, moveWhy))
            line += " and was moved to " + *moved;
        else
            line += " and could not be moved aside (" + moveWhy + ")";
        line += "; starting fresh";
    }
    if (!_writable) line += "; nothing will be written to " + _folder + " this run";
    // A missing file with a readable backup is what an interrupted write leaves, so it is only a
    // warning. Anything damaged or unreadable is an error.
    if (source == Source::Backup && !filePresent && _writable)
        Log::Warning(line);
    else
        Log::Error(line);
    return source;
}

bool DurableDocument::Write(std::string_view text) {
    FileSystem* files = Files();
    if (!files) return false;
    if (!_writable) {
        // Saving may be tried again and again, so the refusal is logged only the first time.
        if (!_reportedReadOnly)
            Log::Error(_logTag + " Not writing " + _path + ": a damaged file could not be moved aside");
        _reportedReadOnly = true;
        return false;
    }
    if (!_folder.empty() && !files->CreateDirectories(_folder)) {
        Log::Error(_logTag + " Could not write " + _path + " (" + files->LastError() + ")");
        return false;
    }
    if (!files->WriteFileDurably(_path, text, BackupPath())) {
        Log::Error(_logTag + " Could not write " + _path + " (" + files->LastError() +
                   "); the last good copy is kept");
        return false;
    }
    return true;
}

// Repaired values would replace the originals at the next save, so the text as loaded is first
// stored under a damaged name. _keptCopy makes this happen once, and later reports name the same
// copy. If storing it fails, the repairs are still logged, without mentioning a copy.
void DurableDocument::ReportRepairs(const std::vector<KeyValueFile::Repair>& repairs,
                                    std::string_view loadedText) {
    if (repairs.empty()) return;
    FileSystem* files = Files();
    if (files && _keptCopy.empty() && _writable && !loadedText.empty()) {
        const std::string name = DamagedName(_path);
        if (files->WriteFileDurably(name, loadedText))
            _keptCopy = name;
        else
            Log::Error(_logTag + " Could not keep a copy of " + _path + " as it was (" + files->LastError() +
                       ")");
    }
    const std::string kept =
        _keptCopy.empty() ? std::string() : "; the file as it was is kept as " + _keptCopy;
    for (const KeyValueFile::Repair& repair : repairs)
        Log::Error(_logTag + " " + _path + ": \"" + repair.key + "\" " + repair.problem + "; using " +
                   repair.now + kept);
}

bool DurableDocument::Delete() {
    FileSystem* files = Files();
    if (!files) return false;
    if (!_writable) {
        Log::Error(_logTag + " Not deleting " + _path +
                   ": it is a damaged file that could not be moved aside");
        return false;
    }
    // The file goes first, and the backup is not touched if that fails. If only the backup's
    // removal fails, the file is already gone and the next Load would find the backup, so false
    // does not mean that nothing was deleted.
    bool removed = files->Remove(_path) && files->Remove(BackupPath());
    if (!removed) Log::Error(_logTag + " Could not delete " + _path + " (" + files->LastError() + ")");
    return removed;
}

// Looks at the file alone: it can be false while Load would still find a backup.
bool DurableDocument::Exists() {
    FileSystem* files = Files();
    return files && files->Exists(_path);
}

}  // namespace pv
