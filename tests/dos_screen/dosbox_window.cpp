/*
 * Runs DOSBox as a child process on an X server of its own, sends it keys through xdotool and
 * reads its screen from the PNG files it captures. The X server has to come first: its display
 * number goes into DOSBox's environment and into each xdotool call. Screenshots are asked for by a
 * key press too, so take_shot(), and with it shot() and wait_for(), needs the window to have the
 * focus. dosbox_glyphs() runs a session of its own to make the reference picture for reading other
 * screens.
 */
#include "tests/dos_screen/dosbox_window.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/dos_screen/glyph_program.hpp"
#include "tests/support/run_program.hpp"

namespace dos_screen {
namespace {

using namespace std::chrono_literals;

// The strings and pointers are built before the fork and the child uses its copies. putenv() keeps
// the pointer it is given, so env_text must live until exec. A program that cannot be started is
// not reported here: the caller gets a pid all the same, and the child ends with 127.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int keep_fd = -1) {
    std::vector<std::string> argv_text = args;
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text = env;
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        for (auto& e : env_text) ::putenv(e.data());
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // Closes what the child inherited beyond the standard three, up to 255, except keep_fd:
        // Xvfb needs the pipe's write end to report its display number.
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keep_fd) ::close(fd);
        ::execvp(argv[0], argv.data());
        // Reached only when exec fails; _exit() skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    return pid;
}

// The guard matters: kill() with 0 or -1 would signal a whole group or every process it may reach.
// Setting the pid to -1 after reaping makes a second call do nothing.
void end_process(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// A free display number from the X server itself (-displayfd).
std::pair<pid_t, std::string> start_x_server() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                            {}, fds[1]);
    ::close(fds[1]);
    // With the parent's own write end closed, a server that dies early ends the read instead of
    // blocking it, and the number stays empty. Otherwise "99" and a line feed give the display
    // ":99".
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    return {pid, ":" + number};
}


}  // namespace

DosboxWindow::DosboxWindow(const std::filesystem::path& drive_c, const std::vector<std::string>& commands) {
    std::tie(xvfb_, display_) = start_x_server();
    const std::filesystem::path captures = home_ / "captures";
    // take_shot() lists this folder, which would throw if it did not exist.
    std::filesystem::create_directory(captures);
    std::ofstream conf(home_ / "dosbox.conf");
    conf << "[sdl]\noutput=surface\n"
         << "[dosbox]\ncaptures=" << captures.string() << "\n"
         << "[cpu]\ncycles=max\n"
         << "[mixer]\nnosound=true\n"
         << "[autoexec]\nmount c \"" << drive_c.string() << "\"\nc:\n";
    for (const std::string& command : commands) conf << command << "\n";
    // Ends DOSBox after the commands, which is what wait_until_ended() waits for.
    conf << "exit\n";
    // Gets the buffered text into the file before DOSBox reads it.
    conf.close();
    dosbox_ = spawn({"dosbox", "-conf", (home_ / "dosbox.conf").string()},
                    {"DISPLAY=" + display_, "HOME=" + home_.path().string(), "SDL_AUDIODRIVER=dummy"});
    window_ = xdotool({"search", "--sync", "--name", "DOSBox"});
    // The search prints one window id per line; the first is kept, without its line feed, to serve
    // as an argument below.
    if (const auto end = window_.find('\n'); end != std::string::npos) window_.resize(end);
    if (window_.empty()) throw std::runtime_error("no DOSBox window came up");
    // keys() and type() name no window, so their input goes to the one with the focus.
    xdotool({"windowfocus", "--sync", window_});
}

DosboxWindow::~DosboxWindow() {
    end_process(dosbox_);
    end_process(xvfb_);
}

std::string DosboxWindow::xdotool(const std::vector<std::string>& args) const {
    test_support::RunOptions options;
    options.env = {{"DISPLAY", display_}};
    options.timeout = 30s;
    return test_support::run("/usr/bin/xdotool", args, options).out;
}

void DosboxWindow::keys(const std::vector<std::string>& names) const {
    std::vector<std::string> args{"key", "--delay", "80"};
    args.insert(args.end(), names.begin(), names.end());
    xdotool(args);
}

void DosboxWindow::type(const std::string& text) const { xdotool({"type", "--delay", "80", text}); }

// Makes 15 attempts of 2 seconds each, so it gives up after about 30 seconds plus the time the key
// presses take. A shot that comes late from an earlier attempt counts as well.
std::filesystem::path DosboxWindow::take_shot(const std::filesystem::path& into) const {
    const std::filesystem::path captures = home_ / "captures";
    const auto clear = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(captures)) std::filesystem::remove(entry.path());
    };
    // A repeated key press can leave a second picture behind; it must not pass for a new one in
    // the next call.
    clear();
    // A key that comes while DOSBox is still starting goes unseen: press
    // again until a shot comes.
    for (int attempt = 0; attempt < 15; ++attempt) {
        keys({"ctrl+F5"});
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < deadline) {
            // DOSBox names its shots after the program running, numbered; a
            // shot is taken when it reads as a whole PNG.
            for (const auto& entry : std::filesystem::directory_iterator(captures)) {
                if (entry.path().extension() != ".png") continue;
                try {
                    read_png(entry.path());
                } catch (const std::runtime_error&) {
                    continue;
                }
                std::filesystem::rename(entry.path(), into);
                return into;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    throw std::runtime_error("DOSBox took no screenshot");
}

Image DosboxWindow::shot() const { return read_png(take_shot(home_ / "shot.png")); }

// Takes at least one shot even with a timeout of zero, so the optional is filled whenever this
// returns, and callers may describe it on failure. The limit is checked only between shots, so a
// slow shot can overrun it.
std::pair<std::optional<ScreenShot>, bool> DosboxWindow::wait_for(const Glyphs& glyphs,
                                                                  const std::function<bool(const ScreenShot&)>& ready,
                                                                  std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<ScreenShot> last;
    do {
        last.emplace(shot(), glyphs);
        if (ready(*last)) return {std::move(last), true};
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return {std::move(last), false};
}

bool DosboxWindow::wait_until_ended(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(dosbox_, nullptr, WNOHANG) == dosbox_) {
            // The process is reaped and its pid may be reused, so the destructor must not signal
            // it.
            dosbox_ = -1;
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// For run 1 and exit code 5, the tests for 255 down to 6 fail, "if errorlevel 5 goto r1c5" jumps,
// and the line there writes 5. The test for 0 holds for any code, so some jump is always taken.
// The longest labels, such as r999c255, fill the 8 characters exactly, so labels stay distinct up
// to run 999.
std::vector<std::string> exit_code_into(const std::string& file, int run) {
    // "if errorlevel N" holds for every exit code of N or more, so the first
    // one to hold, counting down, names the code. A redirection on an "if"
    // line would empty the file even when the condition fails: each code
    // jumps to a line of its own. Labels count 8 characters.
    const std::string prefix = "r" + std::to_string(run) + "c";
    std::vector<std::string> lines;
    for (int code = 255; code >= 0; --code) lines.push_back("if errorlevel " + std::to_string(code) + " goto " + prefix + std::to_string(code));
    for (int code = 255; code >= 0; --code) {
        lines.push_back(":" + prefix + std::to_string(code));
        lines.push_back("echo " + std::to_string(code) + ">" + file);
        // Without this jump the batch would run on through the lower codes and leave 0 in the
        // file.
        lines.push_back("goto " + prefix + "e");
    }
    lines.push_back(":" + prefix + "e");
    return lines;
}

std::filesystem::path kept_glyph_shot() { return std::filesystem::path(KOBALT_BUILD_DIR) / "dosbox_glyphs.png"; }

// The picture is loaded once per process; if that throws, the next call tries again. A kept file
// is used as it stands, so a changed glyph screen shows only after the file is removed, as
// glyph_capture does.
const Glyphs& dosbox_glyphs() {
    static const std::unique_ptr<Glyphs> glyphs = [] {
        const std::filesystem::path kept = kept_glyph_shot();
        if (!std::filesystem::exists(kept)) {
            test_support::TempDir drive;
            drive.write("GLYPHS.COM", std::span(glyph_program::CODE));
            DosboxWindow dosbox(drive.path(), {"cls", "GLYPHS"});
            // The program's screen is up once its last colour, white, is.
            const int last = glyph_program::COLOUR_CELLS + 15;
            const auto white = [&](const Image& image) {
                // Cells count from zero, row by row: the remainder is the column, the quotient the
                // row. The added 4 and 8 move the sample from the cell's corner into it.
                return image.at((last % screen::COLUMNS) * CELL_WIDTH + 4, (last / screen::COLUMNS) * CELL_HEIGHT + 8) == 0xFFFFFF;
            };
            // The process id keeps test programs that run at the same time from writing to one
            // another's unfinished picture.
            const std::filesystem::path taken = kept.string() + "." + std::to_string(::getpid());
            const auto deadline = std::chrono::steady_clock::now() + 60s;
            while (!white(read_png(dosbox.take_shot(taken)))) {
                if (std::chrono::steady_clock::now() > deadline)
                    throw std::runtime_error("the glyph program's screen did not come up");
                std::this_thread::sleep_for(100ms);
            }
            dosbox.keys({"space"});
            std::filesystem::rename(taken, kept);  // whole, whoever else writes it too
        }
        return std::make_unique<Glyphs>(read_png(kept));
    }();
    return *glyphs;
}

}  // namespace dos_screen
