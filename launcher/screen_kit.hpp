#pragma once
// The launcher's screen kit: numbered slots that keep a whole screen, a
// sliding restore, the cursor, centred text, cleared areas and a timed key
// wait, all on the shared text screen. Its failures are quiet: an operation
// that cannot be done does nothing and says nothing.
#include <array>
#include <chrono>
#include <memory>
#include <string_view>

#include "platform/text_screen/clock.hpp"
#include "platform/text_screen/keyboard.hpp"
#include "platform/text_screen/text_screen.hpp"

namespace launcher {

class ScreenKit {
public:
    static constexpr int SLOT_COUNT = 10;
    // The one sliding effect offered: the saved screen comes down from the
    // top edge, its bottom row first.
    static constexpr int SLIDE_FROM_TOP = 1;
    static constexpr std::chrono::milliseconds SLIDE_STEP{50};
    static constexpr std::chrono::milliseconds KEY_WAIT_STEP{100};

    ScreenKit(text_screen::TextScreen& screen, text_screen::Keyboard& keyboard, text_screen::Clock& clock)
        : screen_(screen), keyboard_(keyboard), clock_(clock) {}

    // Slots 1 to 10. A save into a filled slot replaces what it held.
    void save_screen(int slot);
    void slide_restore(int slot, int direction);
    void dispose_screen(int slot);
    bool slot_filled(int slot) const;

    void hide_cursor() { screen_.set_cursor_visible(false); }
    void normal_cursor() { screen_.set_cursor_visible(true); }
    void place_cursor(int column, int row) { screen_.place_cursor(column, row); }

    // The text, cut to 80 characters, on `row` from column 40 - length / 2
    // (column 1 at least), straight into the cells; the cursor stays.
    void write_centred(int row, int foreground, int background, std::string_view text);
    // Spaces in the colours over the rectangle; a right column beyond 80
    // counts as 80, a bottom row above the top row clears nothing.
    void clear_area(int left, int top, int right, int bottom, int foreground, int background);
    // Up to (duration / 100 ms) - 1 steps of 100 ms; a key pending after a
    // step is taken and ends the wait.
    void timed_key_wait(std::chrono::milliseconds duration);

private:
    struct SavedScreen {
        text_screen::CursorPosition cursor;
        bool cursor_visible = true;
        int row_count = 0;
        std::array<text_screen::Row, text_screen::ROWS> rows;
    };
    static bool valid(int slot) { return slot >= 1 && slot <= SLOT_COUNT; }

    text_screen::TextScreen& screen_;
    text_screen::Keyboard& keyboard_;
    text_screen::Clock& clock_;
    std::array<std::unique_ptr<SavedScreen>, SLOT_COUNT> slots_;
};

}  // namespace launcher
