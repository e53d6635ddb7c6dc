#pragma once

#include <string>

#include "engine/DateTime.hpp"

namespace pv {

// The machine's local date and time.
DateTime LocalNow();

// $XDG_DATA_HOME/plumvane, else ~/.local/share/plumvane; empty when neither can be worked out.
std::string DefaultDataFolder();

}  // namespace pv
