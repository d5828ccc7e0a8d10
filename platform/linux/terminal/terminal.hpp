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

#include "platform/text_screen/host_screen.hpp"

namespace terminal {

// The program cannot have a terminal: none, an unknown terminal type, one
// that cannot place the cursor, or one smaller than 80 × 25.
struct TerminalRefused : text_screen::ScreenRefused {
    using text_screen::ScreenRefused::ScreenRefused;
};

// The terminal went away while the program waited for a key.
struct TerminalLost : std::runtime_error {
    TerminalLost() : std::runtime_error("the terminal has gone away") {}
};

class Terminal final : public text_screen::HostScreen {
public:
    // Throws TerminalRefused. Only one Terminal may exist at a time.
    explicit Terminal(text_screen::ScreenOptions options = {});
    ~Terminal() override;

    void show() override;
    text_screen::Key read_key() override;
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

}  // namespace terminal
