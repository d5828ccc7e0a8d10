// The ending signals (Ctrl-C, a hang-up, a termination, a quit) held off
// while the show maker writes beside a name, so that one that comes in the
// middle first removes what was written there and then ends the program as
// it would have.
#pragma once

#include <signal.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace maker_host {

inline constexpr std::array ENDING_SIGNALS = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The ending signals blocked while it lives; at its end the folder beside
// the name is removed first (when it is still there), then the signals are
// let through, so that one that came ends the program now.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int s : ENDING_SIGNALS) sigaddset(&ending, s);
        sigprocmask(SIG_BLOCK, &ending, &before_);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    ~HeldSignals() {
        if (!beside_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(beside_, ignored);
        }
        sigprocmask(SIG_SETMASK, &before_, nullptr);
    }

    void clean_up(std::filesystem::path beside) { beside_ = std::move(beside); }
    void done() { beside_.clear(); }

    // Whether an ending signal waits.
    bool interrupted() const {
        sigset_t waiting;
        sigpending(&waiting);
        return std::any_of(ENDING_SIGNALS.begin(), ENDING_SIGNALS.end(), [&](int s) { return sigismember(&waiting, s) == 1; });
    }

private:
    sigset_t before_{};
    std::filesystem::path beside_;
};

// In a child started while they are held: no signal blocked, as any
// program starts.
inline void release_signals_in_child() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace maker_host
