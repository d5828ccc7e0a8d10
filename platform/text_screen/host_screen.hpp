#pragma once
// The screen a program runs on: the text screen, the keyboard and the clock
// of the host, opened in one place. The programs ask open_host_screen for
// it and never name a backend; each build brings its own open_host_screen
// (Linux: the terminal or a window, platform/linux/host_screen/; DOS:
// video memory and the BIOS).
#include <memory>
#include <stdexcept>

#include "platform/text_screen/clock.hpp"
#include "platform/text_screen/keyboard.hpp"
#include "platform/text_screen/lent_keys.hpp"
#include "platform/text_screen/text_screen.hpp"

namespace text_screen {

struct ScreenOptions {
    // Draw on a screen of the program's own (the terminal's alternate
    // screen), so that the user's screen comes back on the way out; a host
    // that has none keeps the program's last picture. Without it the
    // program draws on the user's screen, which is cleared first (like
    // `clear`), and its last picture stays there.
    bool alternate_screen = true;
    // Ctrl-C reads as the key 3, as with the PC's break check off. Without
    // it Ctrl-C ends the program, the screen given back first.
    bool break_key_is_a_key = true;
    // Ask the terminal where its cursor stands (ESC[6n). Keys typed while
    // the answer is on its way are taken with it, so a program whose
    // standard input is this terminal does without; the cursor is then
    // taken to stand at column 1, row 1.
    bool ask_cursor_position = true;
};

// The program cannot have a screen (no terminal, one too small, ...).
// what() says why, for the user.
struct ScreenRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HostScreen : public TextScreen, public Keyboard, public Clock {
public:
    HostScreen(const HostScreen&) = delete;
    HostScreen& operator=(const HostScreen&) = delete;

    // The keyboard as it is lent to a child run that cannot reach it by
    // itself (a window's); none where the child shares it as it stands (a
    // terminal's, the PC's, the page's).
    virtual KeyLender* key_lender() { return nullptr; }

protected:
    HostScreen() = default;
};

// Opens the host's screen; throws ScreenRefused. Destroying it gives the
// screen back as it was, so messages written afterwards appear on the
// user's screen. Only one may exist at a time.
std::unique_ptr<HostScreen> open_host_screen(const ScreenOptions& options);

}  // namespace text_screen
