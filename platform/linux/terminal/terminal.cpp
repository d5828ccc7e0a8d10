#include "platform/linux/terminal/terminal.hpp"
#include "platform/linux/terminal/monotonic_pause.hpp"
#include "platform/linux/terminal/curses.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/text_screen/code_page_437.hpp"
#include "platform/linux/terminal/cursor_query.hpp"
#include "platform/linux/terminal/terminal_caps.hpp"
#include "platform/linux/terminal/terminal_colours.hpp"
#include "platform/linux/terminal/terminal_keys.hpp"
#include "platform/linux/terminal/terminal_restore.hpp"

namespace terminal {
namespace {

// Long enough for a terminal's escape sequences to arrive whole, short
// enough that a lone Esc does not feel late.
constexpr int ESCAPE_DELAY_MS = 50;

bool terminal_exists = false;  // one owner of the terminal's state

void use_utf8_output() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

struct Terminal::Session {
    text_screen::ScreenOptions options;
    int fd = -1;
    termios saved{};
    std::optional<RestoreOnSignal> restore;
    std::string typed_ahead;

    // Full-screen mode.
    FILE* file = nullptr;
    SCREEN* curses = nullptr;
    ColourSetup colours;
    text_screen::VideoMemory shown;
    bool shown_valid = false;
    int shown_visibility = -1;
    std::optional<text_screen::Key> held;  // a key that "key pending" found behind curses' own buffer
    bool alternate_screen_known = true;  // the terminal type has an alternate screen to leave

    ~Session() {
        leave();
        restore.reset();
        if (fd >= 0) ::close(fd);
    }

    void enter() {
        if (curses != nullptr) return;
        use_utf8_output();
        const int own_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        if (own_fd < 0 || (file = ::fdopen(own_fd, "r+")) == nullptr) {
            if (own_fd >= 0) ::close(own_fd);
            throw TerminalLost();
        }
        // The window's own size counts, not LINES or COLUMNS left in the
        // environment by a shell.
        use_tioctl(TRUE);
        curses = newterm(nullptr, file, file);
        if (curses == nullptr) {
            std::fclose(file);
            file = nullptr;
            throw TerminalLost();
        }
        set_term(curses);
        if (options.break_key_is_a_key) {
            raw();
        } else {
            cbreak();
        }
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        // Curses would otherwise stop drawing while a key waits, and a
        // program that only tests for keys would never see its screen.
        typeahead(-1);
        set_escdelay(ESCAPE_DELAY_MS);
        idlok(stdscr, TRUE);
        scrollok(stdscr, FALSE);
        define_extra_keys();
        colours = set_up_colours();

        std::string leave_bytes;
        alternate_screen_known = !capability("rmcup").empty();
        if (options.alternate_screen) leave_bytes += capability("rmcup");
        leave_bytes += capability("sgr0") + capability("cnorm") + capability("rmkx");
        if (colours.palette_set) leave_bytes += capability("oc");
        restore->set_leave_sequence(leave_bytes);

        if (!options.alternate_screen) {
            // Curses always enters the alternate screen; it is left again at
            // once, once curses has sent its own output. Leaving puts the
            // terminal's cursor back where the user's stood, while curses
            // holds it at the top left: the normal screen is cleared (like
            // `clear`), which also homes the cursor, so both agree again.
            refresh();
            write_to_terminal(capability("rmcup") + capability("clear"));
            clearok(curscr, TRUE);
        }
        for (auto c = typed_ahead.rbegin(); c != typed_ahead.rend(); ++c) ungetch(static_cast<unsigned char>(*c));
        typed_ahead.clear();
        shown_valid = false;
        shown_visibility = -1;
    }

    void leave() {
        if (curses == nullptr) return;
        // On the normal screen: curses leaves the alternate screen at the
        // end, so it is entered once more, and leaving it then puts the
        // cursor back where the program's last picture had it.
        if (!options.alternate_screen) write_to_terminal(capability("smcup"));
        endwin();
        restore->set_leave_sequence({});
        delscreen(curses);
        curses = nullptr;
        std::fclose(file);
        file = nullptr;
        held.reset();
        ::tcsetattr(fd, TCSADRAIN, &saved);
    }

    void write_to_terminal(const std::string& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    void draw(int column, int row, const text_screen::Cell& cell) {
        const Look look = look_of(colours.depth, cell.attribute);
        const wchar_t symbol[2] = {look.blank ? L' ' : static_cast<wchar_t>(text_screen::unicode_of(cell.character)), L'\0'};
        cchar_t c;
        int pair = look.pair;
        setcchar(&c, symbol, static_cast<attr_t>(look.attributes), 0, &pair);
        // The bottom-right cell is drawn but reported as an error: ignored.
        mvadd_wch(row - 1, column - 1, &c);
    }

    void show(const text_screen::VideoMemory& cells, text_screen::CursorPosition cursor, bool visible) {
        enter();
        for (int r = 1; r <= text_screen::ROWS; ++r) {
            for (int c = 1; c <= text_screen::COLUMNS; ++c) {
                if (!shown_valid || cells.at(c, r) != shown.at(c, r)) draw(c, r, cells.at(c, r));
            }
        }
        shown = cells;
        shown_valid = true;
        const int visibility = visible ? 1 : 0;
        if (visibility != shown_visibility) {
            curs_set(visibility);
            shown_visibility = visibility;
        }
        move(cursor.row - 1, cursor.column - 1);
        refresh();
    }

    void redraw_after_resize() {
        shown_valid = false;
        clearok(curscr, TRUE);
    }

    bool terminal_gone() const {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
};

Terminal::Terminal(text_screen::ScreenOptions options) {
    if (terminal_exists) throw std::logic_error("a Terminal exists already");
    auto s = std::make_unique<Session>();
    s->options = options;
    s->fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (s->fd < 0) {
        throw TerminalRefused(std::string("needs a terminal, but /dev/tty cannot be opened: ") + std::strerror(errno));
    }
    winsize size{};
    if (::ioctl(s->fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
        (size.ws_col < text_screen::COLUMNS || size.ws_row < text_screen::ROWS)) {
        throw TerminalRefused("a terminal of " + std::to_string(size.ws_col) + " x " + std::to_string(size.ws_row) +
                              " is too small; it needs at least " + std::to_string(text_screen::COLUMNS) + " x " +
                              std::to_string(text_screen::ROWS));
    }
    if (::tcgetattr(s->fd, &s->saved) != 0) {
        throw TerminalRefused(std::string("needs a terminal, but /dev/tty is not one: ") + std::strerror(errno));
    }
    if (const TerminalType type = terminal_type_of(s->fd); type != TerminalType::usable) {
        const char* name = std::getenv("TERM");
        const std::string quoted = std::string("\"") + (name != nullptr ? name : "") + "\" (TERM)";
        throw TerminalRefused(type == TerminalType::unknown
                                  ? "does not know the terminal type " + quoted
                                  : "needs a full-screen terminal, but the terminal type " + quoted +
                                        " cannot place the cursor");
    }
    s->restore.emplace(s->fd, s->saved);
    if (options.ask_cursor_position) {
        CursorAnswer answer = query_cursor(s->fd, s->saved);
        if (answer.position) place_cursor(answer.position->column, answer.position->row);
        s->typed_ahead = std::move(answer.typed_before);
    }
    session_ = std::move(s);
    terminal_exists = true;
}

Terminal::~Terminal() {
    try {
        give_back();
    } catch (...) {
        // The terminal is put back below whatever happened here.
    }
    session_.reset();
    terminal_exists = false;
}

void Terminal::show() { session_->show(cells_, cursor_, cursor_visible_); }

text_screen::Key Terminal::read_key() {
    show();
    Session& s = *session_;
    if (s.held) {
        const text_screen::Key key = *s.held;
        s.held.reset();
        return key;
    }
    for (;;) {
        wint_t value = 0;
        const int kind = wget_wch(stdscr, &value);
        if (kind == ERR) {
            if (s.terminal_gone()) throw TerminalLost();
            continue;
        }
        if (const auto key = key_of(kind == KEY_CODE_YES, static_cast<unsigned>(value))) return *key;
        if (kind == KEY_CODE_YES && value == KEY_RESIZE) {
            s.redraw_after_resize();
            show();
        }
    }
}

bool Terminal::key_pending() {
    show();
    Session& s = *session_;
    if (s.held) return true;
    // Bytes still in the terminal are left there: whatever reads the
    // terminal next (another program, the shell) gets them.
    pollfd p{s.fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0) return true;
    // Curses may hold bytes it has already read (the rest of a sequence it
    // did not know); only curses can tell.
    nodelay(stdscr, TRUE);
    for (;;) {
        wint_t value = 0;
        const int kind = wget_wch(stdscr, &value);
        if (kind == ERR) break;
        if (const auto key = key_of(kind == KEY_CODE_YES, static_cast<unsigned>(value))) {
            s.held = key;
            break;
        }
        if (kind == KEY_CODE_YES && value == KEY_RESIZE) {
            s.redraw_after_resize();
            show();
        }
    }
    nodelay(stdscr, FALSE);
    return s.held.has_value();
}

void Terminal::pause(std::chrono::milliseconds duration) {
    show();
    pause_monotonic(duration);
}

void Terminal::leave() { give_back(); }

void Terminal::give_back() {
    Session& s = *session_;
    // Without an alternate screen (the Linux console, vt100) the user's
    // screen cannot come back: the terminal keeps what the program last put
    // in the cells, which on the way out is the user's screen as it saved it.
    if (s.curses == nullptr || !s.options.alternate_screen || s.alternate_screen_known) {
        s.leave();
        return;
    }
    show();
    // Curses leaves the cursor in the bottom row; it goes back to where the
    // program's last picture had it.
    const std::string cursor_back = cursor_to(cursor_.column, cursor_.row);
    s.leave();
    s.write_to_terminal(cursor_back);
}

bool Terminal::in_full_screen() const { return session_->curses != nullptr; }

}  // namespace terminal
