#pragma once
// The PC's text screen, keyboard and pauses for the launcher and the
// viewer. The programs write their cells into the screen's memory copy;
// show() puts the whole copy into video memory with one move (4000 bytes
// are nothing to a PC) and sets the BIOS cursor, and every wait (read key,
// key pending, pause) shows first, as the terminal does. At start the copy
// is read from video memory, so the user's screen is what the programs
// save and give back.
#include <chrono>

#include "platform/dos/pc/far_memory.hpp"
#include "platform/text_screen/host_screen.hpp"

namespace dos {

inline constexpr Segment COLOUR_VIDEO = 0xB800;
inline constexpr Segment MONOCHROME_VIDEO = 0xB000;

// The BIOS's current video mode (INT 10h function 0Fh); 7 is monochrome.
int video_mode();
// A text mode as it stands; a graphics mode gives way to 80 x 25 colour
// text (mode 3).
void keep_text_mode();
// The video memory of the current mode: monochrome for mode 7, else colour.
Segment video_of_mode();

class PcScreen final : public text_screen::HostScreen {
public:
    // Reads the screen and the cursor from `video` and the BIOS.
    explicit PcScreen(Segment video);

    void show() override;
    text_screen::Key read_key() override;
    bool key_pending() override;
    // Waits on the BIOS tick count, which the timer raises 18.2 times a
    // second: the pause is rounded to whole ticks, one at least.
    void pause(std::chrono::milliseconds duration) override;

private:
    Segment video_;
    text_screen::CursorPosition shown_cursor_;
    bool shown_visible_ = true;
};

}  // namespace dos
