#pragma once
// Reads a screenshot of the window back as text-screen cells: each cell's
// pixels are compared with the cell drawn with the console font, in the PC's
// colours, at the window's scale.
#include <optional>
#include <string>
#include <vector>

#include "platform/text_screen/text_screen.hpp"
#include "tests/window/x_session.hpp"

namespace window_test {

struct CellCheck {
    std::vector<std::string> differences;  // "row R column C: ..." for each cell that differs
    bool blinking_shown = false;           // a blinking cell was seen with its character
    bool blinking_hidden = false;          // a blinking cell was seen as its background alone
    bool cursor_seen = false;              // the underline cursor was seen at `cursor`

    bool same() const { return differences.empty(); }
};

// Blinking cells may show in either phase, and the cell at `cursor` with or
// without the cursor; with no cursor given none may show.
CellCheck check_cells(const Screenshot& shot, const text_screen::VideoMemory& cells,
                      std::optional<text_screen::CursorPosition> cursor = std::nullopt);

// The differences, a line each, at most `limit`.
std::string describe(const CellCheck& check, std::size_t limit = 12);

}  // namespace window_test
