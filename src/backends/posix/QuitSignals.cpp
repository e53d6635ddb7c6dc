#include "backends/posix/QuitSignals.hpp"

#include <signal.h>

namespace pv {
namespace {

volatile sig_atomic_t g_quitRequested = 0;

void OnQuitSignal(int) { g_quitRequested = 1; }

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalReceived() { return g_quitRequested != 0; }

}  // namespace pv
