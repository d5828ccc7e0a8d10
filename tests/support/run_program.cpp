/*
 * Runs a program as a child process and gathers its output, exit status and resource use. The
 * argument and environment arrays are built before fork; the child then only arranges its group
 * and descriptors, may change folder and calls execve. The parent closes the pipe ends it does not
 * use, feeds standard input, reads both output streams until they end or the deadline passes, and
 * reaps the child last.
 */
#include "tests/support/run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace test_support {
namespace {

// Owns both ends of a pipe. Close-on-exec keeps them out of the started program, which sees just
// the copies made by dup2. A closed end becomes -1, so closing it again has no effect.
struct Pipe {
    int read_end = -1;
    int write_end = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        read_end = fds[0];
        write_end = fds[1];
    }
    ~Pipe() { close_both(); }
    void close_read() { close_fd(read_end); }
    void close_write() { close_fd(write_end); }
    void close_both() { close_read(); close_write(); }
    static void close_fd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Variables to be set are dropped from the inherited list and appended afterwards: an inherited
// HOME=/a with {HOME, /b} yields the single entry HOME=/b. A name in both unset_env and env ends
// up set.
std::vector<std::string> build_environment(const RunOptions& options) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const auto& u : options.unset_env) drop = drop || u == name;
        for (const auto& [k, v] : options.env) drop = drop || k == name;
        if (!drop) env.push_back(entry);
    }
    for (const auto& [k, v] : options.env) env.push_back(k + "=" + v);
    return env;
}

}  // namespace

std::filesystem::path program(const std::string& name) { return std::filesystem::path(KOBALT_BIN_DIR) / name; }

RunResult run(const std::filesystem::path& exe, const std::vector<std::string>& args, const RunOptions& options) {
    Pipe out, err, in;
    std::vector<std::string> argv_text{exe.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argv_text, which must not change from here until execve; the same
    // holds for envp and env_text.
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text = build_environment(options);
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    int stdin_file = -1;
    if (options.stdin_file) {
        stdin_file = ::open(options.stdin_file->c_str(), O_RDONLY | O_CLOEXEC);
        if (stdin_file < 0) throw std::runtime_error("cannot open stdin file");
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Either call makes the child leader of a process group numbered like its pid, which
        // kill(-pid) below needs to reach its descendants too.
        if (options.without_terminal) {
            ::setsid();
        } else {
            ::setpgid(0, 0);
        }
        if (stdin_file >= 0) {
            ::dup2(stdin_file, 0);
        } else if (options.stdin_text || options.stdin_pipe_held_open) {
            ::dup2(in.read_end, 0);
        } else {
            const int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, 0);
        }
        ::dup2(out.write_end, 1);
        ::dup2(err.write_end, 2);
        // A relative program path is resolved after this change of folder. Failures reach the
        // caller as exit codes, 126 for the folder and 127 for execve, not as exceptions.
        if (options.cwd && ::chdir(options.cwd->c_str()) != 0) _exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (stdin_file >= 0) ::close(stdin_file);
    // While the parent holds a write end, read cannot report the end of that stream, and the loop
    // below would run into the timeout.
    out.close_write();
    err.close_write();
    in.close_read();
    if (options.stdin_text) {
        // Small inputs only: the pipe buffer holds them without blocking.
        const std::string& t = *options.stdin_text;
        if (!t.empty() && ::write(in.write_end, t.data(), t.size()) < 0) {
        }
        in.close_write();
    } else if (!options.stdin_pipe_held_open) {
        in.close_write();
    }

    RunResult result;
    const auto deadline = start + options.timeout;
    std::array<pollfd, 2> fds{{{out.read_end, POLLIN, 0}, {err.read_end, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&result.out, &result.err};
    int open_streams = 2;
    char buffer[65536];
    while (open_streams > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Less than a whole millisecond left counts as expired. Output read so far stays in the
        // result.
        if (left.count() <= 0) {
            result.timed_out = true;
            ::kill(-pid, SIGKILL);
            break;
        }
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // The stream has ended or failed. poll skips negative descriptors, so it is no
                // longer watched; the Pipe still closes the real one.
                fds[i].fd = -1;
                --open_streams;
            }
        }
    }
    in.close_write();
    int status = 0;
    struct rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.max_rss_kib = usage.ru_maxrss;
    result.elapsed = std::chrono::steady_clock::now() - start;
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace test_support
