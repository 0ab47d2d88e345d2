/*
 * Turns the first SIGINT or SIGTERM into a flag that the program polls; the handler does nothing
 * but set it.
 */
#include "engine/platform/quit_signals.h"

#include <csignal>

namespace Engine::QuitSignals {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int) {
    received = 1;
}

}  // namespace

void Catch() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    // `SA_RESETHAND` restores the default action as the handler is entered; `SA_RESTART` lets many
    // interrupted system calls resume instead of failing with `EINTR`.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Received() {
    return received != 0;
}

}  // namespace Engine::QuitSignals
