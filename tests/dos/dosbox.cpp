#include "tests/dos/dosbox.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/run_program.hpp"
#include "tests/support/x_display.hpp"

namespace dos_tests {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view BATCH = "RUN.BAT";
constexpr std::string_view RECORDER = "RC.BAT";
constexpr std::string_view CODES = "CODES.TXT";
// The batch may change folders: the recorder and its file are named from the root.
constexpr std::string_view ROOT = "C:\\";

std::string crlf(std::string_view text) { return std::string(text) + "\r\n"; }

// RC.BAT NAME: appends "NAME CODE" for the exit code of the last program.
// IF ERRORLEVEL N is true for N and above, so the tests go from the top.
std::string recorder_batch() {
    std::string b = crlf("@echo off");
    for (int code = 255; code >= 1; --code) b += crlf("if errorlevel " + std::to_string(code) + " goto e" + std::to_string(code));
    const std::string codes = std::string(ROOT) + std::string(CODES);
    b += crlf("echo %1 0 >> " + codes);
    b += crlf("goto end");
    for (int code = 255; code >= 1; --code) {
        b += crlf(":e" + std::to_string(code));
        b += crlf("echo %1 " + std::to_string(code) + " >> " + codes);
        b += crlf("goto end");
    }
    b += crlf(":end");
    return b;
}

fs::path on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path p = fs::path(folder) / name;
        if (::access(p.c_str(), X_OK) == 0) return p;
    }
    throw std::runtime_error(name + " is not installed (tools/setup installs it)");
}

// Starts a program in a process group of its own, its output into `log`.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
            const fs::path& log, int keep_fd = -1) {
    const fs::path exe = on_path(args[0]);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        if (keep_fd >= 0) ::fcntl(keep_fd, F_SETFD, 0);
        std::vector<char*> argv;
        std::vector<std::string> text = args;
        text[0] = exe.string();
        for (auto& a : text) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    ::setpgid(pid, pid);
    return pid;
}

// Clients reach a local X server through its abstract socket first. That
// name can be held by a server whose lock file this process cannot see (a
// folder /tmp of its own, one network namespace), and a client would reach
// that server: only a number free there too is taken.
// A client can talk to the server: asked over and over for a while, as a
// loaded machine may keep a fresh server busy.
bool display_answers(const std::string& display) {
    test_support::RunOptions o;
    o.env.emplace_back("DISPLAY", display);
    o.timeout = 10s;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (test_support::run(on_path("xdotool"), {"getdisplaygeometry"}, o).exit_code == 0) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// SIGTERM first, so that an X server takes its lock and socket files with it.
void end_group(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            ::kill(-pid, SIGKILL);
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

fs::path dos_program(const std::string& name) { return fs::path(KOBALT_DOS_BIN_DIR) / name; }

DosDrive::DosDrive() { dir_.write(RECORDER, recorder_batch()); }

void DosDrive::write(std::string_view name, const std::vector<std::uint8_t>& bytes) const { dir_.write(name, bytes); }

void DosDrive::write_text(std::string_view name, std::string_view text) const { dir_.write(name, text); }

void DosDrive::copy_program(const std::string& name) const {
    fs::copy_file(dos_program(name), dir_ / name, fs::copy_options::overwrite_existing);
}

std::string DosDrive::read(std::string_view name) const { return read_text(dir_ / name); }

void DosDrive::line(const std::string& text) { batch_ += crlf(text); }

void DosDrive::record_exit_code(const std::string& name) {
    line("call " + std::string(ROOT) + std::string(RECORDER) + " " + name);
}

std::map<std::string, int> DosDrive::exit_codes() const {
    std::map<std::string, int> codes;
    std::istringstream in(read(CODES));
    std::string name;
    int code = 0;
    while (in >> name >> code) codes[name] = code;
    return codes;
}

void DosDrive::write_batch() const { dir_.write(BATCH, crlf("@echo off") + batch_); }

Dosbox::Dosbox(const DosDrive& drive, DosboxOptions options) : drive_(drive), options_(std::move(options)) {
    home_ = fs::temp_directory_path() / ("kobalt-dosbox-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(home_ / "captures");
    drive_.write_batch();
    std::ofstream conf(home_ / "dosbox.conf");
    conf << "[sdl]\nfullscreen=false\noutput=surface\nautolock=false\n"
         << "[dosbox]\nmachine=svga_s3\nmemsize=16\ncaptures=" << (home_ / "captures").string() << "\n"
         << "[render]\nframeskip=0\naspect=false\nscaler=none\n"
         << "[cpu]\ncore=normal\ncputype=" << options_.cputype << "\ncycles=" << options_.cycles << "\n"
         // No sound device: the mixer then runs on emulated time, and captures still work.
         << "[mixer]\nnosound=true\nrate=48000\n"
         << "[speaker]\npcspeaker=true\npcrate=48000\ntandy=off\ndisney=false\n"
         << "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\nmididevice=none\n"
         << "[joystick]\njoysticktype=none\n[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
         << "[dos]\nxms=true\nems=true\numb=true\nkeyboardlayout=auto\n";
    conf.close();
    std::vector<std::pair<std::string, std::string>> env{{"HOME", home_.string()}, {"SDL_AUDIODRIVER", "dummy"}};
    if (options_.display) {
        start_display();
        env.emplace_back("DISPLAY", display_);
        env.emplace_back("SDL_VIDEODRIVER", "x11");
    } else {
        env.emplace_back("SDL_VIDEODRIVER", "dummy");
    }
    start_ = std::chrono::steady_clock::now();
    dosbox_ = spawn({"dosbox", "-conf", (home_ / "dosbox.conf").string(), "-c", "mount c \"" + drive_.path().string() + "\"",
                     "-c", "c:", "-c", "call " + std::string(BATCH), "-c", "exit"},
                    env, home_ / "dosbox.log");
}

Dosbox::~Dosbox() {
    end_group(dosbox_);
    const pid_t server = xvfb_;
    end_group(xvfb_);
    if (!display_.empty()) test_support::remove_server_files(display_, server);
    std::error_code ignored;
    fs::remove_all(home_, ignored);
}

void Dosbox::start_display() {
    // A display number of its own (x_display.hpp): Xvfb's choice of a free
    // one can collide with another Xvfb started at the same moment. A server that cannot
    // take its number ends; the next number is tried. With -displayfd, Xvfb
    // writes the number once it accepts clients.
    const int first = 200 + static_cast<int>(::getpid() % 600);
    for (int n = first; n < first + 40; ++n) {
        if (!test_support::display_number_free(n)) continue;
        std::array<int, 2> fds{};
        if (::pipe(fds.data()) != 0) throw std::runtime_error("pipe failed");
        // -noreset: a server resets when its last client leaves, and one
        // that is resetting refuses new clients. The check below is such a
        // client, and on a busy machine DOSBox, coming next, met the reset.
        xvfb_ = spawn({"Xvfb", ":" + std::to_string(n), "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                       "-nolisten", "tcp", "-noreset"},
                      {}, home_ / "xvfb.log", fds[1]);
        ::close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        std::string number;
        char c = 0;
        while (::poll(&ready, 1, 30000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number == std::to_string(n)) test_support::note_server_started(":" + number);
        if (number == std::to_string(n) && display_answers(":" + number)) {
            display_ = ":" + number;
            return;
        }
        const pid_t server = xvfb_;
        end_group(xvfb_);
        if (number == std::to_string(n)) test_support::remove_server_files(":" + number, server);
    }
    throw std::runtime_error("Xvfb did not start: " + read_text(home_ / "xvfb.log"));
}

bool Dosbox::wait_for_end() {
    const auto deadline = start_ + options_.time_limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t r = ::waitpid(dosbox_, &status, WNOHANG);
        if (r == dosbox_) {
            dosbox_ = -1;
            ended_ = true;
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    end_group(dosbox_);
    return false;
}

bool Dosbox::wait_for_file(std::string_view name, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(drive_ / name)) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

std::string Dosbox::window_id() {
    if (!window_) {
        test_support::RunOptions o;
        o.env.emplace_back("DISPLAY", display_);
        o.timeout = 60s;
        const auto r = test_support::run(on_path("xdotool"), {"search", "--sync", "--name", "DOSBox"}, o);
        std::istringstream ids(r.out);
        std::string id;
        if (!(ids >> id)) throw std::runtime_error("no DOSBox window: " + r.err);
        window_ = id;
    }
    return *window_;
}

void Dosbox::key(const std::string& keys) {
    const std::string id = window_id();
    test_support::RunOptions o;
    o.env.emplace_back("DISPLAY", display_);
    o.timeout = 30s;
    test_support::run(on_path("xdotool"), {"windowfocus", "--sync", id}, o);
    // Pressed and released with nothing between: on a busy machine a pause
    // between the two could outlast the keyboard's typematic delay, and
    // DOSBox would type the key again into the buffer, where a program
    // that looks for a waiting key (the player in a silence) finds it.
    test_support::run(on_path("xdotool"), {"key", "--delay", "0", keys}, o);
}

std::string Dosbox::log() const {
    std::string text = read_text(home_ / "dosbox.log");
    if (options_.display) {
        const bool alive = xvfb_ > 0 && ::kill(xvfb_, 0) == 0;
        text += "\n-- Xvfb on " + display_ + (alive ? " (running)" : " (gone)") + ":\n" + read_text(home_ / "xvfb.log");
    }
    return text;
}

namespace {

// Whether DOSBox has finished a capture: it writes the WAV header's sizes
// when the capture stops, some moments after the key that stops it.
bool capture_complete(const fs::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    std::array<unsigned char, 8> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    const std::uintmax_t riff = head[4] | (head[5] << 8) | (head[6] << 16) | (std::uintmax_t{head[7]} << 24);
    std::error_code error;
    const std::uintmax_t size = fs::file_size(wav, error);
    return !error && riff > 36 && riff + 8 == size;
}

}  // namespace

std::vector<fs::path> Dosbox::captures() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(home_ / "captures")) {
        if (e.path().extension() == ".wav") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (const fs::path& wav : files) {
        while (!capture_complete(wav) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    }
    return files;
}

}  // namespace dos_tests
