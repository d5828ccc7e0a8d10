#include "platform/linux/programs/termination.hpp"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace launcher {
namespace {

sigset_t termination_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void hold_termination_signals() {
    const sigset_t set = termination_signals();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

void release_termination_signals() {
    const sigset_t set = termination_signals();
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void end_by_signal(int signal_number) {
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);  // stays pending while held
    release_termination_signals();
    // Not reached unless the signal could not end the program.
    std::_Exit(128 + signal_number);
}

}  // namespace launcher
