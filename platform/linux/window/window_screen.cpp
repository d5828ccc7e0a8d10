#include "platform/linux/window/window_screen.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/text_screen/pc_colours.hpp"
#include "platform/text_screen/text_keys.hpp"
#include "platform/text_picture/text_picture.hpp"
#include "platform/linux/window/window_keys.hpp"

namespace window {

// What the program and the window's thread share, under `lock`.
struct Window::Shared {
    std::mutex lock;
    std::condition_variable changed;
    text_screen::ScreenOptions options;
    std::string title;

    // From the program.
    text_screen::VideoMemory cells;
    text_screen::CursorPosition cursor;
    bool cursor_visible = true;
    bool picture_new = false;
    bool stop = false;
    std::condition_variable wake;  // the window's thread: a new picture, or stop

    // From the window.
    bool ready = false;
    std::string failure;
    std::deque<text_screen::Key> keys;
    bool closed = false;  // for good: the window went, or its display
    bool display_lost = false;

    // The child run the keys are lent to, or none.
    text_screen::ChildKeys* child = nullptr;

    std::thread thread;
};

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often the window's thread looks for the display's events: keys and
// the window's changes are taken within this time.
constexpr std::chrono::milliseconds EVENT_INTERVAL{5};

// The largest whole scale at which the picture fits the display, at most 2.
int first_scale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return usable.w >= 2 * text_picture::PICTURE_WIDTH && usable.h >= 2 * text_picture::PICTURE_HEIGHT ? 2 : 1;
}

bool any_blinking(const text_screen::VideoMemory& cells) {
    for (int r = 1; r <= text_screen::ROWS; ++r) {
        for (const text_screen::Cell& cell : cells.row(r)) {
            if (text_screen::blinks(cell.attribute)) return true;
        }
    }
    return false;
}

void put_pixel(std::uint8_t* at, int bytes_per_pixel, Uint32 value) {
    switch (bytes_per_pixel) {
        case 4: *reinterpret_cast<Uint32*>(at) = value; break;
        case 2: *reinterpret_cast<Uint16*>(at) = static_cast<Uint16>(value); break;
        case 1: *at = static_cast<std::uint8_t>(value); break;
        default: SDL_memcpy(at, &value, static_cast<std::size_t>(bytes_per_pixel)); break;
    }
}

// The picture in the middle of the window, each pixel `scale` × `scale`,
// the rest black.
void present(SDL_Window* window, const text_picture::TextPicture& picture) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    const int scale = std::max(1, std::min(surface->w / text_picture::PICTURE_WIDTH, surface->h / text_picture::PICTURE_HEIGHT));
    const int left = std::max(0, (surface->w - text_picture::PICTURE_WIDTH * scale) / 2);
    const int top = std::max(0, (surface->h - text_picture::PICTURE_HEIGHT * scale) / 2);
    const int width = std::min(surface->w - left, text_picture::PICTURE_WIDTH * scale);
    const int height = std::min(surface->h - top, text_picture::PICTURE_HEIGHT * scale);
    Uint32 colours[16];
    for (std::size_t i = 0; i < 16; ++i) {
        colours[i] = SDL_MapRGB(surface->format, text_screen::PC_PALETTE[i].red, text_screen::PC_PALETTE[i].green, text_screen::PC_PALETTE[i].blue);
    }
    SDL_FillRect(surface, nullptr, colours[text_screen::BLACK]);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const int bpp = surface->format->BytesPerPixel;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        auto* out = pixels + static_cast<std::ptrdiff_t>(top + y) * surface->pitch + static_cast<std::ptrdiff_t>(left) * bpp;
        if (y % scale != 0) {
            // The picture's row again, as drawn just above.
            SDL_memcpy(out, out - surface->pitch, static_cast<std::size_t>(width * bpp));
            continue;
        }
        const std::uint8_t* from = picture.row(y / scale);
        for (int x = 0; x < width; ++x) put_pixel(out + static_cast<std::ptrdiff_t>(x) * bpp, bpp, colours[from[x / scale]]);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
}

// Xlib ends the program when the X server goes away, which during the
// player's run would leave the player with its run name. The window counts
// as closed instead: Xlib's I/O error handler (the process's own) says
// nothing, and the display's exit handler, told which window it speaks
// for, closes it and returns, after which Xlib leaves the display alone
// and the window's thread runs on to the program's end. (SDL is not shut
// down then: it would close a second connection of its own to the display,
// and Xlib would end the program there.)
int say_nothing(Display*) { return 0; }

void display_lost(Display*, void* shared) {
    Window::Shared& s = *static_cast<Window::Shared*>(shared);
    {
        const std::lock_guard hold(s.lock);
        s.closed = true;
        s.display_lost = true;
        if (s.child != nullptr) s.child->key_came();
    }
    s.changed.notify_all();
}

void watch_x_display(SDL_Window* window, Window::Shared& shared) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(say_nothing);
    XSetIOErrorExitHandler(info.info.x11.display, display_lost, &shared);
}

class WindowThread {
public:
    explicit WindowThread(Window::Shared& shared) : s_(shared) {}

    void run() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // The picture is drawn in memory and put on the window as it is:
        // no renderer, which would make the window again for OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
        const int scale = first_scale();
        window_ = SDL_CreateWindow(s_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   text_picture::PICTURE_WIDTH * scale, text_picture::PICTURE_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
        if (window_ == nullptr) return fail(SDL_GetError());
        SDL_SetWindowMinimumSize(window_, text_picture::PICTURE_WIDTH, text_picture::PICTURE_HEIGHT);
        watch_x_display(window_, s_);
        SDL_StartTextInput();
        {
            const std::lock_guard hold(s_.lock);
            s_.ready = true;
        }
        s_.changed.notify_all();
        loop();
        {
            const std::lock_guard hold(s_.lock);
            if (s_.display_lost) return;
        }
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

private:
    void fail(const std::string& why) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        {
            const std::lock_guard hold(s_.lock);
            s_.failure = why.empty() ? "SDL cannot open a window" : why;
        }
        s_.changed.notify_all();
    }

    void loop() {
        const SteadyClock::time_point start = SteadyClock::now();
        text_screen::VideoMemory cells;
        text_screen::CursorPosition cursor;
        bool cursor_visible = true;
        bool must_draw = true;
        bool hidden = false;
        bool blinking = false;
        text_picture::BlinkPhase drawn{};
        for (;;) {
            {
                const std::lock_guard hold(s_.lock);
                if (s_.stop) return;
                if (s_.picture_new) {
                    cells = s_.cells;
                    cursor = s_.cursor;
                    cursor_visible = s_.cursor_visible;
                    s_.picture_new = false;
                    must_draw = true;
                    blinking = any_blinking(cells);
                }
                hidden = s_.closed;
            }
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) must_draw |= handle(event);
            const double frames = std::chrono::duration<double>(SteadyClock::now() - start).count() * text_picture::FRAMES_PER_SECOND;
            const text_picture::BlinkPhase phase = text_picture::BlinkPhase::at_frame(static_cast<long long>(frames));
            // A change of phase matters only to what blinks.
            const bool phase_shows = (blinking && phase.characters_shown != drawn.characters_shown) ||
                                     (cursor_visible && phase.cursor_shown != drawn.cursor_shown);
            if (!hidden && (must_draw || phase_shows)) {
                picture_.draw(cells, cursor, cursor_visible, phase);
                present(window_, picture_);
                drawn = phase;
                must_draw = false;
            }
            // SDL's own wait is not used: another thread wakes it by a
            // message to the window, which can outlive the window and end
            // the program with an X error. The display is looked at every
            // few milliseconds instead, and a new picture wakes at once.
            std::unique_lock hold(s_.lock);
            s_.wake.wait_for(hold, EVENT_INTERVAL, [this] { return s_.picture_new || s_.stop; });
        }
    }

    // The window goes from the screen at once; SDL destroys it at the end.
    void close() {
        {
            const std::lock_guard hold(s_.lock);
            if (s_.closed) return;
            s_.closed = true;
            if (s_.child != nullptr) s_.child->key_came();
        }
        s_.changed.notify_all();
        SDL_HideWindow(window_);
    }

    void type(const std::vector<text_screen::Key>& keys) {
        if (keys.empty()) return;
        {
            const std::lock_guard hold(s_.lock);
            if (s_.closed) return;
            s_.keys.insert(s_.keys.end(), keys.begin(), keys.end());
            if (s_.child != nullptr) s_.child->key_came();
        }
        s_.changed.notify_all();
    }

    // Whether the window must be drawn again.
    bool handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: close(); return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    close();
                    return false;
                }
                return event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       event.window.event == SDL_WINDOWEVENT_RESTORED;
            case SDL_KEYDOWN: return key_down(event.key.keysym);
            case SDL_TEXTINPUT:
                // Ctrl with a letter comes as a key press; AltGr (Ctrl and Alt) types.
                if ((SDL_GetModState() & KMOD_CTRL) != 0 && (SDL_GetModState() & KMOD_ALT) == 0) return false;
                type(text_screen::keys_of_text(event.text.text));
                return false;
            default: return false;
        }
    }

    bool key_down(const SDL_Keysym& key) {
        const bool alt = (key.mod & KMOD_ALT) != 0;
        if (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
            const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            return true;
        }
        const std::optional<text_screen::Key> bios = key_of_press(key.sym, key.mod);
        if (!bios) return false;
        {
            const std::lock_guard hold(s_.lock);
            // As the terminal does with the break check on: Ctrl-C ends the
            // program, or interrupts the child run that has the keys.
            if (*bios == text_screen::ordinary_key(3) && !s_.options.break_key_is_a_key) {
                if (s_.child != nullptr) {
                    s_.child->break_key();
                } else {
                    ::kill(::getpid(), SIGINT);
                }
                return false;
            }
        }
        type({*bios});
        return false;
    }

    Window::Shared& s_;
    SDL_Window* window_ = nullptr;
    text_picture::TextPicture picture_;
};

// The window's thread takes no signals: they go to the program's own
// thread, which may be holding them back.
std::thread start_thread(Window::Shared& shared) {
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread thread([&shared] { WindowThread(shared).run(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
}

}  // namespace

Window::Window(text_screen::ScreenOptions options, const std::string& title) : shared_(std::make_unique<Shared>()) {
    Shared& s = *shared_;
    s.options = options;
    s.title = title;
    s.thread = start_thread(s);
    std::unique_lock hold(s.lock);
    s.changed.wait(hold, [&s] { return s.ready || !s.failure.empty(); });
    if (!s.ready) {
        const std::string why = s.failure;
        hold.unlock();
        s.thread.join();
        throw WindowRefused("cannot open a window: " + why);
    }
}

Window::~Window() {
    Shared& s = *shared_;
    {
        const std::lock_guard hold(s.lock);
        s.stop = true;
        s.wake.notify_all();
    }
    s.thread.join();
}

void Window::show() {
    Shared& s = *shared_;
    const std::lock_guard hold(s.lock);
    s.cells = cells_;
    s.cursor = cursor_;
    s.cursor_visible = cursor_visible_;
    s.picture_new = true;
    s.wake.notify_all();
}

text_screen::Key Window::read_key() {
    show();
    Shared& s = *shared_;
    std::unique_lock hold(s.lock);
    s.changed.wait(hold, [&s] { return !s.keys.empty() || s.closed; });
    // Closed, once its keys are read: Esc, every time.
    if (s.keys.empty()) return text_screen::ordinary_key(text_screen::code::ESC);
    const text_screen::Key key = s.keys.front();
    s.keys.pop_front();
    return key;
}

bool Window::key_pending() {
    show();
    Shared& s = *shared_;
    const std::lock_guard hold(s.lock);
    return !s.keys.empty() || s.closed;
}

bool Window::closed() {
    Shared& s = *shared_;
    const std::lock_guard hold(s.lock);
    return s.closed && s.keys.empty();
}

void Window::pause(std::chrono::milliseconds duration) {
    show();
    Shared& s = *shared_;
    std::unique_lock hold(s.lock);
    s.changed.wait_until(hold, SteadyClock::now() + duration, [&s] { return s.closed; });
}

void Window::lend_keys(text_screen::ChildKeys& child) {
    Shared& s = *shared_;
    const std::lock_guard hold(s.lock);
    s.child = &child;
    if (!s.keys.empty() || s.closed) child.key_came();
}

void Window::take_keys_back() {
    Shared& s = *shared_;
    const std::lock_guard hold(s.lock);
    s.child = nullptr;
}

}  // namespace window
