// Running a child as the hand-off does: exit codes and start failures, the
// child's signal state, and the caller's while the child runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/dos_services/error_codes.hpp"
#include "platform/dos_services/execute.hpp"
#include "platform/linux/dos_services/execute_options.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::TempDir;

dos_services::ExecuteOutcome shell(const std::string& script) { return dos_services::execute("/bin/sh", {"-c", script}); }

// The signal masks a process reports in /proc, as hex text.
unsigned long long proc_mask(const std::string& status, const std::string& field) {
    std::istringstream lines(status);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    }
    return ~0ULL;
}
constexpr unsigned long long bit(int signal_number) { return 1ULL << (signal_number - 1); }

// Holds a signal blocked for a test and drops what came meanwhile.
class Held {
public:
    explicit Held(int signal_number) : signal_(signal_number) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal_);
        ::sigprocmask(SIG_BLOCK, &set, &saved_);
    }
    ~Held() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal_);
        const timespec none{0, 0};
        while (::sigtimedwait(&set, nullptr, &none) == signal_) {
        }
        ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
    }

private:
    int signal_;
    sigset_t saved_{};
};

TEST(Execute, GivesTheExitCodeOrTheDosErrorOfAFailedStart) {
    const dos_services::ExecuteOutcome ran = shell("exit 3");
    EXPECT_FALSE(ran.answer.carry);
    EXPECT_EQ(ran.answer.value, 3);

    const dos_services::ExecuteOutcome missing = dos_services::execute("/nonexistent/interpreter", {});
    EXPECT_TRUE(missing.answer.carry);
    EXPECT_EQ(missing.answer.value, dos_services::FILE_NOT_FOUND);

    TempDir dir;
    const auto not_executable = dir.write("plain", "echo hi\n");
    const dos_services::ExecuteOutcome refused = dos_services::execute(not_executable.string(), {});
    EXPECT_TRUE(refused.answer.carry);
    EXPECT_EQ(refused.answer.value, dos_services::ACCESS_DENIED);
}

TEST(Execute, QuietErrorOutputSendsOnlyTheChildsStandardErrorToTheNullDevice) {
    TempDir dir;
    // Read before any redirection of the shell's own.
    const std::string script = "e=$(readlink /proc/$$/fd/2); o=$(readlink /proc/$$/fd/1); echo \"$e\" > '" +
                               (dir / "error").string() + "'; echo \"$o\" > '" + (dir / "output").string() + "'";
    auto target = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::string line;
        std::getline(in, line);
        return line;
    };
    dos_services::execute("/bin/sh", {"-c", script}, {.quiet_error_output = true});
    EXPECT_EQ(target(dir / "error"), "/dev/null");
    EXPECT_EQ(target(dir / "output"), std::filesystem::read_symlink("/proc/self/fd/1").string());
    dos_services::execute("/bin/sh", {"-c", script});
    EXPECT_EQ(target(dir / "error"), std::filesystem::read_symlink("/proc/self/fd/2").string());
}

TEST(Execute, TheChildStartsWithDefaultSignalHandlingWhateverTheCallerHolds) {
    TempDir dir;
    const Held held(SIGTERM);
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGQUIT, &ignore, &saved);
    // Read by the shell itself: a forked reader could catch the shell in the
    // moment around a fork in which it blocks every signal.
    shell("while read -r line; do echo \"$line\"; done < /proc/$$/status > '" + (dir / "status").string() + "'");
    ::sigaction(SIGQUIT, &saved, nullptr);

    std::ifstream in(dir / "status");
    const std::string status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const unsigned long long ignored = proc_mask(status, "SigIgn");
    const unsigned long long blocked = proc_mask(status, "SigBlk");
    for (const int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        EXPECT_EQ(ignored & bit(s), 0u) << "signal " << s << " ignored in the child";
        EXPECT_EQ(blocked & bit(s), 0u) << "signal " << s << " blocked in the child";
    }
}

TEST(Execute, TheCallerIgnoresInterruptsWhileTheChildRunsAndHasItsOwnHandlingBackAfter) {
    struct sigaction before {};
    ::sigaction(SIGINT, nullptr, &before);
    // Were SIGINT not ignored, it would end this test program.
    const dos_services::ExecuteOutcome ran = shell("kill -INT $PPID; kill -QUIT $PPID; exit 4");
    EXPECT_EQ(ran.answer.value, 4);
    EXPECT_EQ(ran.termination, 0);
    struct sigaction after {};
    ::sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(Execute, WaitsForTheChildWhenTheCallerInheritedSigchldIgnored) {
    // In a process of its own, so that a wait that never ends is seen here
    // as a time-out: with SIGCHLD ignored the child would be reaped unseen.
    const pid_t caller = ::fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        ::signal(SIGCHLD, SIG_IGN);
        const dos_services::ExecuteOutcome ran = shell("sleep 0.2; exit 3");
        struct sigaction after {};
        ::sigaction(SIGCHLD, nullptr, &after);
        ::_exit(ran.answer.carry ? 100 : after.sa_handler != SIG_IGN ? 101 : ran.answer.value);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::waitpid(caller, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(caller, SIGKILL);
            ::waitpid(caller, &status, 0);
            FAIL() << "the wait for the child never ended";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "100: the run failed; 101: SIGCHLD not ignored again afterwards";
}

TEST(Execute, ATerminationDuringTheRunEndsTheShellAndTheProgramItStarted) {
    TempDir dir;
    const std::string pid_file = (dir / "player.pid").string();
    const Held held(SIGTERM);
    const auto start = std::chrono::steady_clock::now();
    // As with the player: the shell starts a program that outlives it unless
    // it is ended too. That program asks for the end of this one.
    const dos_services::ExecuteOutcome ran = shell("sh -c 'echo $$ > " + pid_file + "; kill -TERM " + std::to_string(::getpid()) +
                                          "; exec sleep 20' > /dev/null");
    EXPECT_EQ(ran.termination, SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    std::ifstream in(pid_file);
    pid_t player = 0;
    ASSERT_TRUE(in >> player);
    EXPECT_EQ(::kill(player, 0), -1) << "the started program still runs";
    EXPECT_EQ(errno, ESRCH);
}

TEST(Execute, ATerminationHeldBackBeforeTheRunEndsItAtOnce) {
    const Held held(SIGHUP);
    ::raise(SIGHUP);
    const auto start = std::chrono::steady_clock::now();
    const dos_services::ExecuteOutcome ran = shell("sleep 20");
    EXPECT_EQ(ran.termination, SIGHUP);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
