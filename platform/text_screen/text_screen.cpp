#include "platform/screen/text_screen.hpp"

#include <algorithm>

namespace screen {

void TextScreen::place_cursor(int column, int row) {
    cursor_ = {std::clamp(column, 1, COLUMNS), std::clamp(row, 1, ROWS)};
}

}  // namespace screen
