#include "platform/linux/terminal/terminal_restore.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace terminal {
namespace {

// Read by the signal handler, so plain data written before it can run.
struct SignalState {
    int fd = -1;
    termios saved{};
    std::array<char, 512> leave{};
    volatile std::sig_atomic_t leave_length = 0;
};
SignalState signal_state;

extern "C" void restore_and_end(int signal_number) {
    const SignalState& s = signal_state;
    const auto length = static_cast<std::size_t>(s.leave_length);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(s.fd, s.leave.data() + done, length - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::tcsetattr(s.fd, TCSADRAIN, &s.saved);
    // SA_RESETHAND has put the default action back; the signal is blocked
    // until this handler returns, and then ends the program.
    ::raise(signal_number);
}

}  // namespace

RestoreOnSignal::RestoreOnSignal(int terminal_fd, const termios& saved_settings) {
    signal_state.fd = terminal_fd;
    signal_state.saved = saved_settings;
    signal_state.leave_length = 0;
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
        struct sigaction now {};
        if (::sigaction(SIGNALS[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction ours {};
        ours.sa_handler = restore_and_end;
        ours.sa_flags = SA_RESETHAND;
        sigfillset(&ours.sa_mask);
        installed_[i] = ::sigaction(SIGNALS[i], &ours, &previous_[i]) == 0;
    }
}

RestoreOnSignal::~RestoreOnSignal() {
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
        if (installed_[i]) ::sigaction(SIGNALS[i], &previous_[i], nullptr);
    }
    signal_state.leave_length = 0;
    signal_state.fd = -1;
}

void RestoreOnSignal::set_leave_sequence(std::string_view bytes) {
    signal_state.leave_length = 0;
    const std::size_t n = std::min(bytes.size(), signal_state.leave.size());
    if (n > 0) std::memcpy(signal_state.leave.data(), bytes.data(), n);  // an empty view may have no data
    signal_state.leave_length = static_cast<std::sig_atomic_t>(n);
}

}  // namespace terminal
