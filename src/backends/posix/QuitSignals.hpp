#pragma once

namespace pv {

// SIGINT, SIGTERM and SIGHUP (a closed terminal) ask the game to leave through its quit path (so the
// save is synced) instead of killing it on the spot. main() installs them before it opens any file.
void InstallQuitSignals();
bool QuitSignalReceived();

}  // namespace pv
