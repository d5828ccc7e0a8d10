#include "platform/dos_services/standard_input.hpp"
#include "platform/posix/errno_codes.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

namespace dos_services {
namespace {

// The terminal mode found at start; read by a signal handler, so plain data.
struct termios saved_mode {};
volatile std::sig_atomic_t mode_changed = 0;

bool is_dev_null(const struct stat& st) { return S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3); }

// Whether waiting can make a byte come: never for a file, /dev/null or a directory.
bool can_bring_more(const struct stat& st) {
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode)) return false;
    return !is_dev_null(st);
}

void sleep_until(std::chrono::steady_clock::time_point deadline) { std::this_thread::sleep_until(deadline); }

}  // namespace

Answer input_status(Handle handle) {
    struct stat st {};
    if (::fstat(handle, &st) != 0) return Answer::failed(error_code_of(errno));
    if (S_ISREG(st.st_mode)) {
        const off_t at = ::lseek(handle, 0, SEEK_CUR);
        if (at < 0) return Answer::failed(error_code_of(errno));
        return Answer::ok(at < st.st_size ? INPUT_READY : INPUT_NOT_READY);
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        int waiting = 0;
        if (::ioctl(handle, FIONREAD, &waiting) != 0) return Answer::failed(error_code_of(errno));
        return Answer::ok(waiting > 0 ? INPUT_READY : INPUT_NOT_READY);
    }
    if (!can_bring_more(st)) return Answer::ok(INPUT_NOT_READY);
    // A terminal (or another character device): poll tells without taking.
    pollfd p{handle, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0 && errno != EINTR) return Answer::failed(error_code_of(errno));
    const bool ready = (p.revents & POLLIN) != 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
    return Answer::ok(ready ? INPUT_READY : INPUT_NOT_READY);
}

void wait_for_input(Handle handle, std::chrono::steady_clock::time_point deadline) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return;
    struct stat st {};
    if (::fstat(handle, &st) != 0 || !can_bring_more(st)) return sleep_until(deadline);
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
    const timespec timeout{static_cast<time_t>(left.count() / 1'000'000'000), static_cast<long>(left.count() % 1'000'000'000)};
    pollfd p{handle, POLLIN, 0};
    const int n = ::ppoll(&p, 1, &timeout, nullptr);
    if (n <= 0) return;  // the deadline, or a signal: the caller asks again
    if ((p.revents & (POLLERR | POLLNVAL)) != 0) return sleep_until(deadline);
    if ((p.revents & POLLHUP) != 0) {
        // A closed pipe may still hold bytes; a hung-up terminal brings nothing more.
        int waiting = 0;
        const bool pipe = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
        if (!pipe || ::ioctl(handle, FIONREAD, &waiting) != 0 || waiting == 0) return sleep_until(deadline);
    }
}

KeystrokeInput::KeystrokeInput() {
    // A job in the background leaves the terminal to the foreground.
    if (!::isatty(0) || ::tcgetpgrp(0) != ::getpgrp()) return;
    struct termios mode {};
    if (::tcgetattr(0, &mode) != 0) return;
    saved_mode = mode;
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    // TCSANOW: switching modes must not throw away keys already typed.
    if (::tcsetattr(0, TCSANOW, &mode) == 0) mode_changed = 1;
}

KeystrokeInput::~KeystrokeInput() { restore_terminal_input(); }

// Async-signal-safe (one tcsetattr on plain data): the player's handlers of
// the signals that end it call it.
void restore_terminal_input() noexcept {
    if (mode_changed == 0) return;
    ::tcsetattr(0, TCSANOW, &saved_mode);
    mode_changed = 0;
}

}  // namespace dos_services
