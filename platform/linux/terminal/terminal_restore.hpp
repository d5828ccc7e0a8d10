#pragma once
// The last line of defence for the terminal's state: while one of these
// lives, SIGINT, SIGQUIT, SIGTERM and SIGHUP first put the terminal back
// (the escape sequences that leave full-screen mode, then the saved line
// settings) and then end the program as the signal would have. Signals that the program
// inherited as ignored stay ignored.
#include <termios.h>

#include <array>
#include <csignal>
#include <string_view>

namespace terminal {

class RestoreOnSignal {
public:
    RestoreOnSignal(int terminal_fd, const termios& saved_settings);
    ~RestoreOnSignal();
    RestoreOnSignal(const RestoreOnSignal&) = delete;
    RestoreOnSignal& operator=(const RestoreOnSignal&) = delete;

    // What to write to leave full-screen mode; empty while not in it.
    void set_leave_sequence(std::string_view bytes);

private:
    static constexpr std::array<int, 4> SIGNALS{SIGINT, SIGQUIT, SIGTERM, SIGHUP};
    std::array<struct sigaction, SIGNALS.size()> previous_{};
    std::array<bool, SIGNALS.size()> installed_{};
};

}  // namespace terminal
