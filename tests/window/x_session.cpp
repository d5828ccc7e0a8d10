#include "tests/window/x_session.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/tmux_session.hpp"
#include "tests/support/x_display.hpp"

extern char** environ;

namespace window_test {
namespace fs = std::filesystem;
namespace {

using namespace std::chrono_literals;

Display* dpy(void* x) { return static_cast<Display*>(x); }

// Windows come and go while the test looks at them: errors about a window
// that is gone are answers, not failures.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// Xlib has one error handler for the whole process, and its default one ends the process. This
// swaps in the quiet one for a scope and puts back whatever was there, so scopes may nest, as when
// wait_for_window calls window_viewable.
class ErrorsIgnored {
public:
    explicit ErrorsIgnored(Display* d) : d_(d), before_(XSetErrorHandler(ignore_errors)) {}
    ~ErrorsIgnored() {
        // Requests are buffered and their errors arrive later. The round trip brings them in while
        // the quiet handler is still set; otherwise a late one would reach the previous handler.
        XSync(d_, False);
        XSetErrorHandler(before_);
    }
    // A copy would put the previous handler back a second time.
    ErrorsIgnored(const ErrorsIgnored&) = delete;
    ErrorsIgnored& operator=(const ErrorsIgnored&) = delete;

private:
    Display* d_;
    XErrorHandler before_;
};

// A file that cannot be opened reads as empty text, so asking for output before the child has
// created its files is no error.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Only makes a name; the process id keeps parallel test processes apart and the counter the calls
// within one.
fs::path scratch_file(const std::string& stem) {
    static int counter = 0;
    return fs::temp_directory_path() / ("kobalt-window-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" + stem);
}

// A window below `parent` (down to `depth` levels, for a window manager's
// frames) that bears the process id.
std::optional<unsigned long> window_of_pid(Display* d, Window parent, Atom pid_atom, std::optional<pid_t> pid, int depth) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, parent, &root, &up, &children, &count) == 0) return std::nullopt;
    std::optional<unsigned long> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // A window without the property still gives Success, but with no data, hence the second
        // check.
        if (XGetWindowProperty(d, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
                Success &&
            data != nullptr) {
            // Xlib hands over 32-bit property items as longs, even where a long has 64 bits, so
            // the value is read as one. Without a wanted pid, the first window that has the
            // property will do.
            if (items == 1 && (!pid || static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == *pid)) found = children[i];
            XFree(data);
        }
        // With depth 2 from the root, this reaches the top-level windows and their direct
        // children, where a program's window sits once a window manager has framed it.
        if (!found && depth > 1) found = window_of_pid(d, children[i], pid_atom, pid, depth - 1);
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

// The child gets the test's environment without the names in `unset_env`, then the entries of
// `env`. All strings are built before the fork, which leaves the child little to do before it
// becomes the program.
BackgroundProgram::BackgroundProgram(const fs::path& exe, const std::vector<std::string>& args,
                                     const std::vector<std::pair<std::string, std::string>>& env,
                                     const std::vector<std::string>& unset_env, const fs::path& cwd)
    : out_(scratch_file("out")), err_(scratch_file("err")) {
    std::vector<std::string> argv_text{exe.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const auto& u : unset_env) drop = drop || u == name;
        // An inherited entry of the same name has to go: with two DISPLAY entries a lookup would
        // usually find the first, the inherited one.
        for (const auto& [k, v] : env) drop = drop || k == name;
        if (!drop) env_text.push_back(entry);
    }
    for (const auto& [k, v] : env) env_text.push_back(k + "=" + v);
    // These point into the strings above, so argv_text and env_text must not change from here on.
    std::vector<char*> argv, envp;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Nothing outlives a test that is itself ended.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setsid();
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A failed setup ends the child with 126 and a failed exec with 127, so the test sees
        // either as an exit status. _exit keeps the child from running the test's own exit
        // handlers.
        if (in < 0 || out < 0 || err < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
}

BackgroundProgram::~BackgroundProgram() {
    // running() also collects a program that has already ended, so the kill goes only to a process
    // not yet waited for, whose id cannot have been reused.
    if (running()) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    fs::remove(out_, ignored);
    fs::remove(err_, ignored);
}

// Asks without blocking, and keeps the result, since an ended process can be waited for only once.
// An exit code is stored as it is and a signal as its negative: exit 3 gives 3, death by SIGINT
// gives -2.
bool BackgroundProgram::running() {
    if (status_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return false;
    }
    return true;
}

// Looks every 10 ms, and at least once even with a limit of zero. When time runs out the result is
// empty and the program goes on running.
std::optional<int> BackgroundProgram::wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (running()) {
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
    return status_;
}

std::string BackgroundProgram::out() const { return read_text(out_); }
std::string BackgroundProgram::err() const { return read_text(err_); }

namespace {

// Starts Xvfb on display `n`; its pid and display number, or no number
// when it failed (another server took the number at that moment).
std::pair<pid_t, std::string> start_server(int n) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t server = ::fork();
    if (server < 0) throw std::runtime_error("fork failed");
    if (server == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // The pipe's write end stays open across the exec, so its number on the command line is
        // all Xvfb needs to report back.
        const std::string fd = std::to_string(fds[1]);
        const std::string display = ":" + std::to_string(n);
        ::execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "2400x1400x24", "-nolisten",
                 "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number when it is ready for clients.
    std::string number;
    // The read ends at the newline, or at end of file if Xvfb dies first. The latter works only
    // because the parent has closed its own write end.
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    // An early death leaves the number empty. Whatever the mismatch, the child is ended and
    // collected here, so the caller has nothing to clean up and must not use the pid.
    if (number != std::to_string(n)) {
        number.clear();
        int status = 0;
        ::kill(server, SIGTERM);
        ::waitpid(server, &status, 0);
    }
    return {server, number};
}

}  // namespace

XSession::XSession() : scratch_(scratch_file("display")) {
    // Numbers apart from the DOSBox harness's, so that the two rarely meet.
    const int first = 1000 + static_cast<int>(::getpid() % 2000);
    for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) {
        const int n = test_support::free_display_number(first + attempt * 40);
        if (n < 0) continue;
        auto [server, number] = start_server(n);
        if (number.empty()) continue;
        server_ = server;
        display_ = ":" + number;
        test_support::note_server_started(display_);
    }
    if (display_.empty()) throw std::runtime_error("Xvfb did not start");
    x_ = XOpenDisplay(display_.c_str());
    if (x_ == nullptr) throw std::runtime_error("cannot reach Xvfb at " + display_);
}

// Needs the open connection, and is to be called before starting a program whose window should be
// managed. It blocks until the probe is framed, for 30 s at most.
void XSession::start_window_manager() {
    window_manager_ = ::fork();
    if (window_manager_ < 0) throw std::runtime_error("fork failed");
    if (window_manager_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Openbox names itself the screen's window manager
    // (_NET_SUPPORTING_WM_CHECK) before it loads its configuration, theme
    // and fonts, which takes a while on a busy machine; a program's window
    // mapped in that time was now and then never managed and stayed
    // unmapped. So the window manager counts as running once it has framed
    // a window of the test's own.
    Display* d = dpy(x_);
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 16, 16, 0, 0, 0);
    XMapWindow(d, probe);
    XFlush(d);
    const auto until = std::chrono::steady_clock::now() + 30s;
    bool framed = false;
    while (!framed && std::chrono::steady_clock::now() < until) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(d, probe, &root, &parent, &children, &count) != 0) {
            if (children != nullptr) XFree(children);
            // A window manager frames a window by giving it a new parent, so a parent other than
            // the root shows that openbox is at work.
            framed = parent != root;
        }
        if (!framed) {
            // Asked again, in case a request went the same way.
            XMapWindow(d, probe);
            XFlush(d);
            std::this_thread::sleep_for(20ms);
        }
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    // window_manager_ keeps its pid here, so the session's destructor still ends the process.
    if (!framed) throw std::runtime_error("openbox did not start");
}

void XSession::end_server() {
    // The test's own connection goes first: Xlib would end the test too.
    if (x_ != nullptr) XCloseDisplay(dpy(x_));
    x_ = nullptr;
    if (server_ > 0) {
        ::kill(server_, SIGKILL);
        int status = 0;
        ::waitpid(server_, &status, 0);
        test_support::remove_server_files(display_, server_);
    }
    server_ = -1;
}

XSession::~XSession() {
    if (window_manager_ > 0) {
        ::kill(window_manager_, SIGTERM);
        int status = 0;
        ::waitpid(window_manager_, &status, 0);
    }
    if (x_ != nullptr) XCloseDisplay(dpy(x_));
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        int status = 0;
        ::waitpid(server_, &status, 0);
        test_support::remove_server_files(display_, server_);
    }
}

// Asks every 20 ms until a window with the pid is not only there but viewable, since a program may
// create its window some time before showing it. Without a pid, any window that bears one counts.
std::optional<unsigned long> XSession::wait_for_window(std::optional<pid_t> pid, std::chrono::milliseconds limit) const {
    Display* d = dpy(x_);
    const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        const ErrorsIgnored ignored(d);
        if (const auto found = window_of_pid(d, DefaultRootWindow(d), pid_atom, pid, 2)) {
            if (window_viewable(*found)) return found;
        }
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

bool XSession::window_exists(unsigned long window) const {
    const ErrorsIgnored ignored(dpy(x_));
    XWindowAttributes a{};
    return XGetWindowAttributes(dpy(x_), window, &a) != 0;
}

// Viewable means that the window and all its ancestors are mapped; one that is mapped inside an
// unmapped frame does not count.
bool XSession::window_viewable(unsigned long window) const {
    const ErrorsIgnored ignored(dpy(x_));
    XWindowAttributes a{};
    return XGetWindowAttributes(dpy(x_), window, &a) != 0 && a.map_state == IsViewable;
}

// Gives an empty screenshot when the window is gone or its pixels cannot be read, as when it is
// unmapped or reaches past the screen's edge. Callers that poll can simply try again.
Screenshot XSession::screenshot(unsigned long window) const {
    Display* d = dpy(x_);
    const ErrorsIgnored ignored(d);
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, window, &a) == 0) return {};
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    Screenshot shot{a.width, a.height, std::vector<std::uint8_t>(static_cast<std::size_t>(a.width * a.height * 3))};
    std::size_t i = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // The shifts fit the server's 24-bit screen, with red in the top byte, then green,
            // then blue: pixel 55FFAAh becomes 55h, FFh, AAh.
            shot.rgb[i++] = static_cast<std::uint8_t>((p & image->red_mask) >> 16);
            shot.rgb[i++] = static_cast<std::uint8_t>((p & image->green_mask) >> 8);
            shot.rgb[i++] = static_cast<std::uint8_t>(p & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return shot;
}

// The line is shell text, so free text in it must be quoted by the caller. Output is thrown away,
// which leaves the status as the only sign of failure: 0 is success.
int XSession::command(const std::string& line) const {
    return std::system(("DISPLAY=" + display_ + " " + line + " >/dev/null 2>&1").c_str());
}

// One xdotool run for each key, in order, each focusing the window first. The names are xdotool's,
// such as Return or ctrl+c; after a failure the remaining keys are not sent.
void XSession::key(unsigned long window, const std::vector<std::string>& keys) const {
    for (const std::string& k : keys) {
        if (command("xdotool windowfocus --sync " + std::to_string(window) + " key " + k) != 0) {
            throw std::runtime_error("xdotool could not send " + k);
        }
    }
}

void XSession::type(unsigned long window, const std::string& text) const {
    if (command("xdotool windowfocus --sync " + std::to_string(window) + " type " + test_support::shell_quoted(text)) != 0) {
        throw std::runtime_error("xdotool could not type " + text);
    }
}

void XSession::resize(unsigned long window, int width, int height) const {
    // At the top left, so that the whole window stays on the screen.
    if (command("xdotool windowmove --sync " + std::to_string(window) + " 0 0 windowsize --sync " + std::to_string(window) +
                " " + std::to_string(width) + " " + std::to_string(height)) != 0) {
        throw std::runtime_error("xdotool could not resize the window");
    }
}

// Sends the message a window manager sends for its close button. This is a request: the program
// decides what to do, and the call does not wait for the window to go.
void XSession::close(unsigned long window) const {
    Display* d = dpy(x_);
    const ErrorsIgnored ignored(d);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whatever
    // events it has selected.
    XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
}

}  // namespace window_test
