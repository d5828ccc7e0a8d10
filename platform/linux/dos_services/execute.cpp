#include "platform/linux/dos_services/execute_options.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <utility>

#include "platform/posix/errno_codes.hpp"

extern char** environ;

namespace dos_services {
namespace {

sigset_t set_of(std::initializer_list<int> signals) {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : signals) sigaddset(&set, s);
    return set;
}

// The caller's signal state for the time of one child run: SIGINT and
// SIGQUIT ignored; SIGCHLD at its default, since a SIGCHLD ignored from the
// caller's parent would have the child reaped unseen and the wait never
// woken; SIGTERM, SIGHUP and SIGCHLD blocked, so that the wait takes them
// one by one without a race. The caller's state comes back when this goes.
class ChildRunSignals {
public:
    ChildRunSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &saved_interrupt_);
        ::sigaction(SIGQUIT, &ignore, &saved_quit_);
        struct sigaction by_default {};
        by_default.sa_handler = SIG_DFL;
        sigemptyset(&by_default.sa_mask);
        ::sigaction(SIGCHLD, &by_default, &saved_child_);
        const sigset_t blocked = waited_for();
        ::sigprocmask(SIG_BLOCK, &blocked, &saved_mask_);
    }
    ~ChildRunSignals() {
        ::sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
        ::sigaction(SIGINT, &saved_interrupt_, nullptr);
        ::sigaction(SIGQUIT, &saved_quit_, nullptr);
        ::sigaction(SIGCHLD, &saved_child_, nullptr);
    }
    ChildRunSignals(const ChildRunSignals&) = delete;
    ChildRunSignals& operator=(const ChildRunSignals&) = delete;

    static sigset_t waited_for() { return set_of({SIGTERM, SIGHUP, SIGCHLD}); }
    // The caller's mask without the signals managed here, which the child
    // must receive (the caller may hold some of them back).
    sigset_t childs_mask() const {
        sigset_t mask = saved_mask_;
        for (const int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigdelset(&mask, s);
        return mask;
    }

private:
    struct sigaction saved_interrupt_ {};
    struct sigaction saved_quit_ {};
    struct sigaction saved_child_ {};
    sigset_t saved_mask_{};
};

// The child's start: default handling of the signals that the caller
// changes, none of them blocked.
// With `own_group` the child leads a process group of its own, which
// Ctrl-C of a lent keyboard reaches as a whole (the shell and the player).
class SpawnAttributes {
public:
    SpawnAttributes(const sigset_t& mask, bool own_group) {
        ::posix_spawnattr_init(&attributes_);
        const sigset_t defaults = set_of({SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGPIPE});
        ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
        ::posix_spawnattr_setsigmask(&attributes_, &mask);
        short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        if (own_group) {
            ::posix_spawnattr_setpgroup(&attributes_, 0);
            flags |= POSIX_SPAWN_SETPGROUP;
        }
        ::posix_spawnattr_setflags(&attributes_, flags);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
};

// A descriptor of the caller's, closed when this goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

// The child's keyboard when the caller's is not the terminal: a pipe, its
// read end the child's standard input, into which a byte goes for every
// key. The child's key test sees the bytes waiting and never reads them;
// the keys themselves stay with the caller's keyboard.
class KeyPipe {
public:
    static std::optional<KeyPipe> open() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
        // A full pipe (some 64 KB of keys nobody reads) drops the key's
        // byte; the caller's keyboard never waits on it.
        ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
        return KeyPipe(Descriptor(ends[0]), Descriptor(ends[1]));
    }
    int read_end() const { return read_end_.get(); }
    void key_came() const noexcept {
        const char sign = 'k';
        [[maybe_unused]] const ssize_t written = ::write(write_end_.get(), &sign, 1);
    }

private:
    KeyPipe(Descriptor read_end, Descriptor write_end) : read_end_(std::move(read_end)), write_end_(std::move(write_end)) {}
    Descriptor read_end_;
    Descriptor write_end_;
};

// What the child hears of the lent keyboard, for the time of one run: keys
// as bytes in its pipe, Ctrl-C as SIGINT to its process group.
class LentKeys final : public text_screen::ChildKeys {
public:
    LentKeys(text_screen::KeyLender& lender, const KeyPipe& pipe, pid_t group) : lender_(lender), pipe_(pipe), group_(group) { lender_.lend_keys(*this); }
    ~LentKeys() { lender_.take_keys_back(); }
    LentKeys(const LentKeys&) = delete;
    LentKeys& operator=(const LentKeys&) = delete;

    void key_came() noexcept override { pipe_.key_came(); }
    void break_key() noexcept override { ::kill(-group_, SIGINT); }

private:
    text_screen::KeyLender& lender_;
    const KeyPipe& pipe_;
    pid_t group_;
};

// What the child's standard handles are to be.
class SpawnFileActions {
public:
    SpawnFileActions(const ExecuteOptions& options, const KeyPipe* keys) {
        ::posix_spawn_file_actions_init(&actions_);
        if (keys != nullptr) ::posix_spawn_file_actions_adddup2(&actions_, keys->read_end(), STDIN_FILENO);
        if (options.quiet_error_output) {
            ::posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
    }
    ~SpawnFileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

// Makes the caller the reaper of the run's orphans for the time of one
// run: when the shell ends, the program it started becomes the caller's
// child, so that it can be ended and waited for as well.
class OrphanReaper {
public:
    OrphanReaper() {
        ::prctl(PR_GET_CHILD_SUBREAPER, &was_reaper_);
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    ~OrphanReaper() { ::prctl(PR_SET_CHILD_SUBREAPER, was_reaper_); }
    OrphanReaper(const OrphanReaper&) = delete;
    OrphanReaper& operator=(const OrphanReaper&) = delete;

private:
    int was_reaper_ = 0;
};

// Passes the signal to every child the caller has now (the run's orphans).
void signal_children(int signal_number) {
    std::ifstream list("/proc/self/task/" + std::to_string(::gettid()) + "/children");
    pid_t pid = 0;
    while (list >> pid) ::kill(pid, signal_number);
}

// After a termination: ends and waits for whatever of the run is left, so
// that no part of it touches the terminal after the caller has restored it.
void end_the_rest_of_the_run(int signal_number) {
    while (true) {
        signal_children(signal_number);
        int status = 0;
        if (::waitpid(-1, &status, 0) < 0 && errno == ECHILD) return;
    }
}

}  // namespace

ExecuteOutcome execute(const std::string& program, const std::vector<std::string>& arguments) { return execute(program, arguments, {}); }

ExecuteOutcome execute(const std::string& program, const std::vector<std::string>& arguments, ExecuteOptions options) {
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    const ChildRunSignals signals;
    const OrphanReaper reaper;
    const std::optional<KeyPipe> key_pipe = options.keys != nullptr ? KeyPipe::open() : std::nullopt;
    const KeyPipe* keys = key_pipe ? &*key_pipe : nullptr;
    const SpawnAttributes attributes(signals.childs_mask(), keys != nullptr);
    const SpawnFileActions file_actions(options, keys);
    pid_t child = 0;
    const int failed = ::posix_spawn(&child, program.c_str(), file_actions.get(), attributes.get(), argv.data(), environ);
    if (failed != 0) return {Answer::failed(error_code_of(failed)), 0};
    std::optional<LentKeys> lent;
    if (keys != nullptr) lent.emplace(*options.keys, *keys, child);

    ExecuteOutcome outcome{Answer::ok(0), 0};
    const sigset_t waited = ChildRunSignals::waited_for();
    while (true) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            if (WIFEXITED(status)) outcome.answer = Answer::ok(static_cast<std::uint16_t>(WEXITSTATUS(status)));
            if (outcome.termination != 0) end_the_rest_of_the_run(outcome.termination);
            return outcome;
        }
        if (ended < 0 && errno != EINTR) {
            outcome.answer = Answer::failed(error_code_of(errno));
            return outcome;
        }
        const int signal_number = ::sigwaitinfo(&waited, nullptr);
        if ((signal_number == SIGTERM || signal_number == SIGHUP) && outcome.termination == 0) {
            // Ended from outside: the run goes too. The shell does not pass
            // the signal on to the program it started, which is ended as
            // soon as it is the caller's orphan.
            outcome.termination = signal_number;
            ::kill(child, signal_number);
        }
    }
}

}  // namespace dos_services
