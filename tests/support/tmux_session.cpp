#include "tests/support/tmux_session.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/run_program.hpp"

namespace test_support {
namespace {

std::filesystem::path tmux_program() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::filesystem::path p = std::filesystem::path(dir) / "tmux";
        if (std::filesystem::exists(p)) return p;
    }
    throw std::runtime_error("tmux is not installed");
}

// The process id keeps parallel test processes apart, the counter the sessions within one: process
// 4711 gets kobalt-test-4711-0, then kobalt-test-4711-1.
std::string unique_socket() {
    static std::atomic<int> counter{0};
    return "kobalt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Every tmux command of a session finds its server's socket in the
// session's own folder, so that the socket's folder (tmux-UID) goes with it.
RunOptions tmux_options(const TempDir& socket_folder) {
    RunOptions options;
    options.timeout = std::chrono::seconds(10);
    options.env = {{"TMUX_TMPDIR", socket_folder.path().string()}};
    return options;
}

}  // namespace

TmuxSession::TmuxSession(const std::string& shell_command, int columns, int rows) : socket_(unique_socket()) {
    const RunResult started =
        run(tmux_program(),
            {"-L", socket_, "-f", "/dev/null", "new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows),
             "-s", "test", shell_command},
            tmux_options(socket_folder_));
    if (started.exit_code != 0) throw std::runtime_error("tmux new-session failed: " + started.err);
}

TmuxSession::~TmuxSession() { run(tmux_program(), {"-L", socket_, "kill-server"}, tmux_options(socket_folder_)); }

std::string TmuxSession::tmux(const std::vector<std::string>& args) const {
    std::vector<std::string> all{"-L", socket_};
    all.insert(all.end(), args.begin(), args.end());
    return run(tmux_program(), all, tmux_options(socket_folder_)).out;
}

std::string TmuxSession::screen() const { return tmux({"capture-pane", "-p", "-t", "test"}); }

std::string TmuxSession::screen_with_colours() const { return tmux({"capture-pane", "-p", "-e", "-t", "test"}); }

std::vector<std::string> TmuxSession::rows() const {
    std::vector<std::string> lines;
    std::istringstream in(screen());
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args{"send-keys", "-t", "test"};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

bool TmuxSession::wait_until_input_taken(std::chrono::milliseconds timeout) const {
    std::string tty = pane_format("#{pane_tty}");
    while (!tty.empty() && (tty.back() == '\n' || tty.back() == ' ')) tty.pop_back();
    // O_NOCTTY keeps the pane's terminal from becoming the controlling terminal of the test
    // process.
    const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    // tmux hands typed keys on to the terminal from its own event loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The clock starts after the pause above, so a call can last that much longer than the
    // timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool taken = false;
    while (std::chrono::steady_clock::now() < deadline) {
        int waiting = 0;
        // FIONREAD asks the terminal how many bytes are still unread. A failing call gives false,
        // like a timeout.
        if (::ioctl(fd, FIONREAD, &waiting) != 0) break;
        if (waiting == 0) {
            taken = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
    return taken;
}

bool TmuxSession::wait_for(const std::function<bool(const std::string&)>& ready, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // The screen is checked before the clock, so even a zero timeout gets one look, and the
        // last sleep is followed by another.
        if (ready(screen())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool TmuxSession::wait_for_text(const std::string& text, std::chrono::milliseconds timeout) const {
    return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; }, timeout);
}

// stoi stops at the newline after the number; it throws when tmux printed no number.
int TmuxSession::pane_pid() const { return std::stoi(tmux({"display-message", "-p", "-t", "test", "#{pane_pid}"})); }

std::string TmuxSession::pane_format(const std::string& format) const {
    std::string value = tmux({"display-message", "-p", "-t", "test", format});
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

// Inside single quotes sh has no escape, so each quote closes the string, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'. An empty text becomes ''.
std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

}  // namespace test_support
