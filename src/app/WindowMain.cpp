#include "app/DesktopRun.hpp"
#include "app/ProgramMain.hpp"

// The game with the desktop backend (SDL, librsvg, cairo): the window and screenshots.
int main(int argc, char** argv) { return pv::ProgramMain(argc, argv, &pv::RunDesktop); }
