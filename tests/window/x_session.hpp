#pragma once
// A display of the test's own (Xvfb, started and ended with the object), the
// programs run in windows on it, screenshots of those windows, keys sent with
// xdotool and windows closed as a desktop closes them.
#include <sys/types.h>

#include <cstdint>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace window_test {

// For LSAN_OPTIONS of the programs under test: memory that the desktop's
// libraries keep for the life of the process is not the programs' leak.
inline constexpr const char* LEAKS_SUPPRESSED =
    "print_suppressions=0:suppressions=" KOBALT_SOURCE_DIR "/tests/window/system_library_leaks.supp";

// A screenshot: 8-bit RGB, rows from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint32_t at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return (static_cast<std::uint32_t>(rgb[i]) << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    }
};

// A program started in the background with no controlling terminal, its
// output going to files; killed and reaped if still running at the end.
class BackgroundProgram {
public:
    BackgroundProgram(const std::filesystem::path& exe, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env, const std::vector<std::string>& unset_env,
                      const std::filesystem::path& cwd);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit code, or nothing when it has not ended in `limit` (or ended by a signal: -signal).
    std::optional<int> wait(std::chrono::milliseconds limit);
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path out_, err_;
};

class XSession {
public:
    XSession();  // throws std::runtime_error when Xvfb cannot start
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& display() const { return display_; }
    // A window manager (openbox) on the display from now on, for what only a
    // desktop does: the full screen. Ended with the session.
    void start_window_manager();

    // The window of the program with this process id (any program's when
    // none is given), once it is mapped.
    std::optional<unsigned long> wait_for_window(std::optional<pid_t> pid, std::chrono::milliseconds limit) const;
    bool window_exists(unsigned long window) const;
    // Whether the window can still be seen (it is mapped).
    bool window_viewable(unsigned long window) const;
    // Empty when the window is gone or not shown.
    Screenshot screenshot(unsigned long window) const;
    // Keys by their X names ("Next", "End", "F1", "Escape", "a"), one by one.
    void key(unsigned long window, const std::vector<std::string>& keys) const;
    void type(unsigned long window, const std::string& text) const;
    // The window moved to the top left and given a size, as a user drags it.
    void resize(unsigned long window, int width, int height) const;
    // The X server ends, as when a desktop session is gone; the session is
    // of no use afterwards.
    void end_server();
    // As a desktop's close button does: WM_DELETE_WINDOW.
    void close(unsigned long window) const;

private:
    int command(const std::string& line) const;

    pid_t server_ = -1;
    pid_t window_manager_ = -1;
    std::string display_;
    void* x_ = nullptr;  // the test's own connection (Display*)
    std::filesystem::path scratch_;
};

}  // namespace window_test
