#pragma once

#include "app/App.hpp"

namespace pv {

// The program's main, shared by the lean `plumvane` and the window's `plumvane-window`. Without a
// desktop runner, a run that needs a window or screenshots is handed to plumvane-window beside this
// program (the same arguments): the headless game and the simulator never load the window's libraries.
int ProgramMain(int argc, char** argv, DesktopRunner desktop);

}  // namespace pv
