/*
 * Copies whole screens into slots the kit owns, slides them back in, and writes text and cleared
 * areas straight into the shared screen's cells. Only save_screen fills a slot; slide_restore
 * leaves it filled, so it can be shown again until dispose_screen frees it. Slots and rows count
 * from 1, the arrays behind them from 0.
 */
#include "launcher/screen_kit.hpp"

#include <algorithm>
#include <new>

namespace launcher {

void ScreenKit::save_screen(int slot) {
    if (!valid(slot)) return;
    // No memory for the copy: the slot stays as it was.
    std::unique_ptr<SavedScreen> saved(new (std::nothrow) SavedScreen);
    if (!saved) return;
    saved->cursor = screen_.cursor();
    saved->cursor_visible = screen_.cursor_visible();
    saved->row_count = text_screen::ROWS;
    for (int row = 1; row <= text_screen::ROWS; ++row) saved->rows[static_cast<std::size_t>(row - 1)] = screen_.cells().row(row);
    // Moved in only when the copy is complete; a screen already held here is freed.
    slots_[static_cast<std::size_t>(slot - 1)] = std::move(saved);
}

void ScreenKit::slide_restore(int slot, int direction) {
    if (!valid(slot) || direction != SLIDE_FROM_TOP) return;
    const SavedScreen* saved = slots_[static_cast<std::size_t>(slot - 1)].get();
    if (saved == nullptr) return;
    const int rows = saved->row_count;
    // Step i shows the saved rows R - i + 1 to R on screen rows 1 to i.
    for (int step = 1; step <= rows; ++step) {
        for (int row = 1; row <= step; ++row) {
            // With 25 rows, step 2 puts saved rows 24 and 25 on screen rows 1 and 2; the last step
            // puts each row back in its own place.
            screen_.cells().row(row) = saved->rows[static_cast<std::size_t>(rows - step + row - 1)];
        }
        clock_.pause(SLIDE_STEP);
    }
    screen_.place_cursor(saved->cursor.column, saved->cursor.row);
    screen_.set_cursor_visible(saved->cursor_visible);
}

void ScreenKit::dispose_screen(int slot) {
    if (!valid(slot)) return;
    slots_[static_cast<std::size_t>(slot - 1)].reset();
}

bool ScreenKit::slot_filled(int slot) const { return valid(slot) && slots_[static_cast<std::size_t>(slot - 1)] != nullptr; }

void ScreenKit::write_centred(int row, int foreground, int background, std::string_view text) {
    if (row < 1 || row > text_screen::ROWS) return;
    text = text.substr(0, text_screen::COLUMNS);
    // 40 - length / 2 would be column 0 for a full 80-character text.
    const int first = std::max(1, 40 - static_cast<int>(text.size()) / 2);
    const text_screen::Attribute attribute = text_screen::attribute_of(foreground, background);
    // Ten characters fill columns 35 to 44, eighty fill 1 to 80.
    for (std::size_t i = 0; i < text.size() && first + static_cast<int>(i) <= text_screen::COLUMNS; ++i) {
        screen_.cells().at(first + static_cast<int>(i), row) = {static_cast<std::uint8_t>(text[i]), attribute};
    }
}

void ScreenKit::clear_area(int left, int top, int right, int bottom, int foreground, int background) {
    if (bottom < top) return;
    screen_.cells().clear_window(left, top, std::min(right, text_screen::COLUMNS), bottom, text_screen::attribute_of(foreground, background));
}

void ScreenKit::timed_key_wait(std::chrono::milliseconds duration) {
    // Whole steps only: 1000 ms gives 10 and so at most nine pauses, while less than 200 ms
    // returns at once without looking at the keyboard.
    const long long limit = duration / KEY_WAIT_STEP;
    // The count starts at 1, so the wait makes limit - 1 steps at most.
    for (long long count = 1; count < limit;) {
        clock_.pause(KEY_WAIT_STEP);
        ++count;
        // Looked at only after a pause, so a key already waiting still costs one step.
        if (keyboard_.key_pending()) {
            keyboard_.read_key();
            return;
        }
    }
}

}  // namespace launcher
