#pragma once
// The PC's text screen, keyboard and pauses for the launcher and the
// viewer. The programs write their cells into the screen's memory copy;
// show() puts the whole copy into video memory with one move (4000 bytes
// are nothing to a PC) and sets the BIOS cursor, and every wait (read key,
// key pending, pause) shows first, as the terminal does. At start the copy
// is read from video memory, so the user's screen is what the programs
// save and give back.
#include <chrono>

#include "platform/pc_dos/far_memory.hpp"
#include "platform/screen/clock.hpp"
#include "platform/screen/keyboard.hpp"
#include "platform/screen/text_screen.hpp"

namespace pc {

inline constexpr Segment COLOUR_VIDEO = 0xB800;
inline constexpr Segment MONOCHROME_VIDEO = 0xB000;

// The BIOS's current video mode (INT 10h function 0Fh); 7 is monochrome.
int video_mode();
// The video memory that the BIOS equipment flags name (0040:0010, bits 4
// and 5 both set: an 80 x 25 monochrome display).
Segment video_of_equipment();
// The video memory that the video mode names: monochrome for mode 7.
Segment video_of_mode();

class PcScreen final : public screen::TextScreen, public screen::Keyboard, public screen::Clock {
public:
    // Reads the screen and the cursor from `video` and the BIOS.
    explicit PcScreen(Segment video);

    void show() override;
    screen::Key read_key() override;
    bool key_pending() override;
    // Waits on the BIOS tick count, which the timer raises 18.2 times a
    // second: the pause is rounded to whole ticks, one at least.
    void pause(std::chrono::milliseconds duration) override;

private:
    Segment video_;
    screen::CursorPosition shown_cursor_;
    bool shown_visible_ = true;
};

}  // namespace pc
