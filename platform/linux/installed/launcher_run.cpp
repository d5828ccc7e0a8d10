/*
 * Starts the launcher as a child process, waits for it while passing signals on, and ends this
 * program the way the child ended. HeldSignals must exist first: the signals it blocks are the
 * ones the wait loop collects, and the mask it saved is the one the child starts with. The wait
 * status becomes an Ending, which end_as acts on once the hold is over.
 */
#include "platform/linux/installed/launcher_run.hpp"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "platform/linux/installed/child_environment.hpp"

extern char** environ;

namespace installed {
namespace {

constexpr int PASSED_ON[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// posix_spawn's attribute and file-action objects, released on every way out.
class SpawnSetup {
public:
    // A blocked mask survives exec, so without the earlier mask the launcher would start with
    // SIGTERM and the other held signals blocked.
    SpawnSetup(const sigset_t& child_mask, const std::filesystem::path& folder) {
        ::posix_spawnattr_init(&attributes_);
        ::posix_spawnattr_setsigmask(&attributes_, &child_mask);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK);
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawnattr_t* attributes() const { return &attributes_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }

private:
    posix_spawnattr_t attributes_{};
    posix_spawn_file_actions_t actions_{};
};

Ending ending_of(int status) {
    // The exit code follows the shell's convention: an end by SIGTERM, 15, gives 143.
    if (WIFSIGNALED(status)) return {.exit_code = 128 + WTERMSIG(status), .signal = WTERMSIG(status)};
    return {.exit_code = WEXITSTATUS(status), .signal = 0};
}

}  // namespace

HeldSignals::HeldSignals() {
    sigemptyset(&held_);
    sigemptyset(&ignored_);
    for (const int s : PASSED_ON) {
        sigaddset(&held_, s);
        struct sigaction now {};
        // A null new action makes this a pure query, so an ignored signal stays ignored and the
        // launcher inherits that.
        if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) sigaddset(&ignored_, s);
    }
    sigaddset(&held_, SIGCHLD);
    // SIGCHLD ignored by whoever started us would have the launcher reaped
    // unseen and its ending lost.
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    ::sigaction(SIGCHLD, &by_default, &child_before_);
    ::sigprocmask(SIG_BLOCK, &held_, &mask_before_);
}

HeldSignals::~HeldSignals() {
    ::sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
    ::sigaction(SIGCHLD, &child_before_, nullptr);
}

Ending run_launcher(const HeldSignals& signals, const std::filesystem::path& launcher, std::span<char* const> arguments,
                    const std::filesystem::path& folder) {
    std::vector<char*> argv;
    std::string name = "kobalt";
    argv.push_back(name.data());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(nullptr);
    std::error_code no_folder;
    // When the current folder cannot be read this gives an empty path instead of throwing, and
    // child_environment then leaves relative names alone.
    const std::filesystem::path user_folder = std::filesystem::current_path(no_folder);
    std::vector<std::string> environment = child_environment(environ, user_folder);
    std::vector<char*> envp;
    // These pointers lead into the strings of `environment`, which must stay unchanged until the
    // spawn.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t child = 0;
    {
        const SpawnSetup setup(signals.mask_before(), folder);
        const int failed = ::posix_spawn(&child, launcher.c_str(), setup.actions(), setup.attributes(), argv.data(), envp.data());
        if (failed != 0) throw std::system_error(failed, std::generic_category(), "cannot start " + launcher.string());
    }

    for (;;) {
        siginfo_t info{};
        // The tick only guards against a SIGCHLD merged with an earlier one.
        const timespec tick{.tv_sec = 1, .tv_nsec = 0};
        const int s = ::sigtimedwait(&signals.held(), &info, &tick);
        if (s > 0 && s != SIGCHLD) {
            // SI_KERNEL marks a signal raised by the kernel, as for Ctrl-C at the terminal; one
            // sent with kill carries another code and is passed on.
            if (info.si_code != SI_KERNEL && !signals.ignored_at_start(s)) ::kill(child, s);
            continue;
        }
        // Reached after SIGCHLD, a tick or an interrupted wait; with WNOHANG a child still running
        // gives 0, and the loop goes round again.
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) return ending_of(status);
        if (ended < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "lost the launcher");
    }
}

void end_as(const Ending& ending) {
    if (ending.signal != 0) {
        // The launcher's ending is passed on, not a dump of this program's
        // memory into the user's folder (SIGQUIT's default action).
        const rlimit no_core{.rlim_cur = 0, .rlim_max = 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::signal(ending.signal, SIG_DFL);
        // Were the signal still blocked, raise would leave it pending and the unblocking would
        // deliver it.
        sigset_t just_this;
        sigemptyset(&just_this);
        sigaddset(&just_this, ending.signal);
        ::raise(ending.signal);
        ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    }
    // Reached for an ordinary exit, or when the raised signal did not end the program.
    std::exit(ending.exit_code);
}

}  // namespace installed
