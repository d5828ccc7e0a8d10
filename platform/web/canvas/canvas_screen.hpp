#pragma once
// The page's canvas as the PC text screen. The page draws the cells it is
// handed as the VGA does (the display module, platform/web/display/) and
// keeps them blinking; keys come from the page's queue, shared by every
// program the page runs; pauses suspend the program so the page goes on.
#include <chrono>

#include "platform/text_screen/host_screen.hpp"

namespace canvas {

class CanvasScreen final : public text_screen::HostScreen {
public:
    // The page has no screen of the user's to give back, so with or
    // without the alternate screen the program's last picture stays.
    explicit CanvasScreen(text_screen::ScreenOptions options);

    void show() override;
    text_screen::Key read_key() override;
    bool key_pending() override;
    void pause(std::chrono::milliseconds duration) override;
};

}  // namespace canvas
