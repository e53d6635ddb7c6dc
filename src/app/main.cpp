#include "app/ProgramMain.hpp"

// The game without the desktop backend: headless runs, the simulator and the save commands. A window
// or a screenshot is handed to plumvane-window.
int main(int argc, char** argv) { return pv::ProgramMain(argc, argv, nullptr); }
