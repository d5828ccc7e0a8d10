#pragma once
// The text screen as the programs see it: video memory they write directly,
// and the hardware cursor. A backend shows both: the terminal
// (platform/linux/terminal/terminal.hpp) or memory for tests
// (platform/text_screen/memory_screen.hpp).
#include "platform/text_screen/video_memory.hpp"

namespace text_screen {

struct CursorPosition {
    int column = 1;
    int row = 1;

    friend constexpr bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

class TextScreen {
public:
    virtual ~TextScreen() = default;

    VideoMemory& cells() { return cells_; }
    const VideoMemory& cells() const { return cells_; }

    CursorPosition cursor() const { return cursor_; }
    // Places the cursor; a place beyond the screen is brought inside it.
    void place_cursor(int column, int row);
    bool cursor_visible() const { return cursor_visible_; }
    // Hidden, or the normal underline cursor.
    void set_cursor_visible(bool visible) { cursor_visible_ = visible; }

    // Brings the display up to date with the cells and the cursor now. The
    // backends also do it before every wait (read key, key pending, pause),
    // so a program calls it only before long work that the user should
    // watch, or before handing the terminal to another program.
    virtual void show() = 0;

protected:
    TextScreen() = default;
    TextScreen(const TextScreen&) = default;
    TextScreen& operator=(const TextScreen&) = default;

    VideoMemory cells_;
    CursorPosition cursor_;
    bool cursor_visible_ = true;
};

}  // namespace text_screen
