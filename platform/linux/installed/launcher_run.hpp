#pragma once
// The launcher's run in its private folder: started with the user's
// environment (see child_environment.hpp) and signal state, signals meant for this program passed on to
// it, and its end reported so that this program can end the same way.
#include <signal.h>

#include <filesystem>
#include <span>

namespace installed {

// How the launcher ended: its exit code, or the signal that ended it.
struct Ending {
    int exit_code = 0;
    int signal = 0;
};

// SIGINT, SIGQUIT, SIGTERM, SIGHUP and SIGCHLD held back from the start of
// the run to its end, so that a signal at any moment is taken by the wait
// (or, before the launcher runs, waits for it) instead of ending this
// program with its folder left behind. The state before comes back when
// this goes.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

    const sigset_t& held() const { return held_; }
    const sigset_t& mask_before() const { return mask_before_; }
    // The signals that whoever started this program had set to be ignored
    // (SIGHUP under nohup): the launcher inherits that, and they are not
    // passed on.
    bool ignored_at_start(int signal_number) const { return sigismember(&ignored_, signal_number) == 1; }

private:
    sigset_t held_{};
    sigset_t mask_before_{};
    sigset_t ignored_{};
    struct sigaction child_before_ {};
};

// Runs `launcher` with `arguments` (argv[1] on) in `folder` and waits for it
// to end. A signal sent to this program alone is passed on; one that the
// terminal sent (Ctrl-C, a hang-up) has reached the launcher already, since
// both are in the terminal's foreground group. Throws std::system_error
// when the launcher cannot be started.
Ending run_launcher(const HeldSignals& signals, const std::filesystem::path& launcher, std::span<char* const> arguments,
                    const std::filesystem::path& folder);

// Ends this program as the launcher ended: the same exit code, or the same
// signal with its default action. Call it once the folder is gone and the
// signals are no longer held.
[[noreturn]] void end_as(const Ending& ending);

}  // namespace installed
