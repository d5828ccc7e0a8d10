#include "maker/title/artist_screen.hpp"

#include <algorithm>

#include "platform/text_screen/cell.hpp"

namespace maker::title {

ArtistScreen screen_of_rows(const std::vector<std::uint8_t>& cells, int rows, const std::string& name) {
    constexpr int ROW_BYTES = text_screen::COLUMNS * 2;
    ArtistScreen result;
    for (std::size_t i = 0; i < result.screen.size(); i += 2) {
        result.screen[i] = text_screen::BLANK_CELL.character;
        result.screen[i + 1] = text_screen::BLANK_CELL.attribute;
    }
    const int kept = std::min(rows, text_screen::ROWS);
    std::copy_n(cells.begin(), static_cast<std::size_t>(kept * ROW_BYTES), result.screen.begin());
    if (rows > text_screen::ROWS) {
        result.warnings.push_back(name + ": " + std::to_string(rows) + " rows; cut to the first 25");
    } else if (rows < text_screen::ROWS) {
        result.warnings.push_back(name + ": " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                                  "; padded to 25 with blank rows");
    }
    return result;
}

}  // namespace maker::title
