#pragma once
// The terminal as the PC text screen and keyboard, through ncursesw.
//
// One Terminal owns the terminal's state for the whole program: it opens
// the controlling terminal (/dev/tty, so standard input may be a pipe),
// refuses a terminal smaller than 80 × 25, and notes where the cursor
// stands. Full-screen mode starts at the first show, read or pause, so a
// program that ends before it draws anything leaves the terminal untouched.
// The terminal comes back as it was when the Terminal is destroyed, when
// leave() is called, and when SIGINT, SIGTERM or SIGHUP end the program.
//
// The video memory starts as the PC user's screen would look to a program
// that cannot read the terminal back: blank, light grey on black, with the
// cursor where the terminal's cursor stood.
#include <chrono>
#include <memory>
#include <stdexcept>

#include "platform/screen/clock.hpp"
#include "platform/screen/keyboard.hpp"
#include "platform/screen/text_screen.hpp"

namespace screen {

struct TerminalOptions {
    // Draw on the alternate screen, so that the user's screen comes back on
    // the way out; a terminal type that has none keeps the program's last
    // picture. Without it the program draws on the normal screen, which
    // is cleared first (like `clear`), and its last picture stays there.
    bool alternate_screen = true;
    // Ctrl-C reads as the key 3, as with the PC's break check off. Without
    // it Ctrl-C raises SIGINT, which restores the terminal and ends the
    // program.
    bool break_key_is_a_key = true;
    // Ask the terminal where its cursor stands (ESC[6n). Keys typed while
    // the answer is on its way are taken with it, so a program whose
    // standard input is this terminal does without; the cursor is then
    // taken to stand at column 1, row 1.
    bool ask_cursor_position = true;
};

// The program cannot have a screen: no terminal, an unknown terminal type,
// one that cannot place the cursor, or one smaller than 80 × 25. what()
// says which, for the user.
struct TerminalRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The terminal went away while the program waited for a key.
struct TerminalLost : std::runtime_error {
    TerminalLost() : std::runtime_error("the terminal has gone away") {}
};

class Terminal final : public TextScreen, public Keyboard, public Clock {
public:
    // Throws TerminalRefused. Only one Terminal may exist at a time.
    explicit Terminal(TerminalOptions options = {});
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void show() override;
    Key read_key() override;
    bool key_pending() override;
    void pause(std::chrono::milliseconds duration) override;

    // Leaves full-screen mode now, so that the terminal is as it was before
    // (messages written afterwards appear on the normal screen). A later
    // show, read or pause enters it again and redraws everything.
    void leave();
    bool in_full_screen() const;

private:
    void give_back();

    struct Session;
    std::unique_ptr<Session> session_;
};

}  // namespace screen
