#pragma once

namespace pv {

// SIGINT and SIGTERM ask the game to leave through its quit path (so the save is synced) instead of
// killing it on the spot.
void InstallQuitSignals();
bool QuitSignalReceived();

}  // namespace pv
