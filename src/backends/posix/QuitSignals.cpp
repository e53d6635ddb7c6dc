#include "backends/posix/QuitSignals.hpp"

#include <signal.h>

#include <initializer_list>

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
    sigset_t quit;
    sigemptyset(&quit);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&quit, signal);
    }
    // A parent may have blocked them; one that came already is delivered now, to the handler.
    sigprocmask(SIG_UNBLOCK, &quit, nullptr);
}

bool QuitSignalReceived() { return g_quitRequested != 0; }

}  // namespace pv
