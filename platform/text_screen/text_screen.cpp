/*
 * Keeps the cursor on the screen: column 81 becomes 80, row 0 becomes 1.
 */
#include "platform/text_screen/text_screen.hpp"

#include <algorithm>

namespace text_screen {

void TextScreen::place_cursor(int column, int row) {
    cursor_ = {std::clamp(column, 1, COLUMNS), std::clamp(row, 1, ROWS)};
}

}  // namespace text_screen
