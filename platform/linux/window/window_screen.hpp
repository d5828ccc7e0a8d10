#pragma once
// A window of its own as the PC text screen and keyboard, through SDL2.
//
// The window shows the cells as a VGA does in 80 × 25 text mode (720 × 400
// pixels, the console font, the PC's colours, blinking characters and the
// underline cursor at the VGA's rates), scaled by the largest whole number
// that fits the window; Alt-Enter switches to the full screen and back.
// A thread of its own keeps the window drawn, blinking and answering while
// the program works or waits for a child.
//
// Closing the window closes its keyboard (text_screen::Keyboard::closed):
// the window goes at once; once the keys typed before are read, every
// "key pending" is true, reads give Esc and pauses end at once, so that the
// program runs to its end as on Esc, with nothing to show. The X display
// going away closes it too.
//
// Lent to a child run (the launcher's player), the window tells the child
// of every key it takes, and keeps the key; a closed window is a key for
// the child too. Ctrl-C, with the break check on, interrupts the child then
// and not the program.
#include <chrono>
#include <memory>
#include <string>

#include "platform/text_screen/host_screen.hpp"
#include "platform/text_screen/lent_keys.hpp"

namespace window {

// No window can be opened (no display, or SDL cannot reach it).
struct WindowRefused : text_screen::ScreenRefused {
    using text_screen::ScreenRefused::ScreenRefused;
};

class Window final : public text_screen::HostScreen, public text_screen::KeyLender {
public:
    // Opens the window titled `title`; throws WindowRefused.
    Window(text_screen::ScreenOptions options, const std::string& title);
    ~Window() override;

    void show() override;
    text_screen::Key read_key() override;
    bool key_pending() override;
    bool closed() override;
    void pause(std::chrono::milliseconds duration) override;
    text_screen::KeyLender* key_lender() override { return this; }
    void lend_keys(text_screen::ChildKeys& child) override;
    void take_keys_back() override;

    struct Shared;

private:
    std::unique_ptr<Shared> shared_;
};

}  // namespace window
