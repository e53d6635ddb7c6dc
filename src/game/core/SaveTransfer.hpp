#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/FileSystem.hpp"

namespace pv {

// The player's copy of their save, out of the game and back in: the safety net when a browser clears
// a site's storage or a phone is replaced. A file comes back in only when this game can load it; any
// other file is refused with a message saying why, and the save on disk stays as it was.
class SaveTransfer {
public:
    struct Result {
        bool ok = false;
        std::string message;  // for the player: what happened, or why the file was refused
    };

    // Whether `text` is a save of this game that this version loads: JSON of the save's format, not
    // damaged, not of a newer version, with the session count every save has. `what` names the text
    // in the message ("the file plumvane-save.json").
    static Result Check(std::string_view text, const std::string& what);

    // The save file of `folder` as it is on disk; nullopt and a reason when there is none to give.
    static std::optional<std::string> Export(FileSystem& files, const std::string& folder, std::string& why);

    // Checks the text, then writes it durably as the save of `folder`; the save it replaces becomes
    // the backup copy. The game must load the save again afterwards (restart) to play it.
    static Result Import(FileSystem& files, const std::string& folder, std::string_view text,
                         const std::string& what);
};

}  // namespace pv
