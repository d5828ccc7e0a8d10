/*
 * Builds the screens the tests expect from the launcher's own texts, rows and picture bytes, but
 * places them with separate code, so a comparison checks the layout too. Each builder fills a new
 * VideoMemory and returns it.
 */
#include "tests/launcher/show_screens.hpp"

#include "launcher/show.hpp"
#include "launcher/title_picture.hpp"

namespace launcher_tests {
namespace {

void write_centred(text_screen::VideoMemory& cells, int row, int colour, std::string_view text) {
    // A text of 48 characters starts at column 16. Nothing is clamped here, so the text may have
    // at most 79 characters; 80 would give column 0.
    const int first = 40 - static_cast<int>(text.size()) / 2;
    for (std::size_t i = 0; i < text.size(); ++i)
        cells.at(first + static_cast<int>(i), row) = {static_cast<std::uint8_t>(text[i]), text_screen::attribute_of(colour, text_screen::BLACK)};
}

}  // namespace

text_screen::VideoMemory title_picture_screen() {
    text_screen::VideoMemory cells;
    for (int row = 1; row <= text_screen::ROWS; ++row)
        for (int column = 1; column <= text_screen::COLUMNS; ++column) {
            // Two bytes a cell, character then attribute, row after row: row 2 starts at byte 160.
            const auto at = static_cast<std::size_t>((row - 1) * text_screen::COLUMNS + column - 1) * 2;
            cells.at(column, row) = {launcher::TITLE_PICTURE[at], launcher::TITLE_PICTURE[at + 1]};
        }
    return cells;
}

text_screen::VideoMemory message_screen(int colour) {
    text_screen::VideoMemory cells;
    write_centred(cells, launcher::MESSAGE_ROW, colour, launcher::MESSAGE);
    return cells;
}

text_screen::VideoMemory credits_screen() {
    text_screen::VideoMemory cells;
    write_centred(cells, launcher::FIRST_CREDIT_ROW, text_screen::LIGHT_MAGENTA, launcher::FIRST_CREDIT);
    write_centred(cells, launcher::SECOND_CREDIT_ROW, text_screen::LIGHT_CYAN, launcher::SECOND_CREDIT);
    return cells;
}

// The exit code repeats the number in the message. When both troubles are present, the missing
// player is the one reported.
const std::vector<FailureCase> HAND_OFF_FAILURES{
    {"player_missing", false, false, "Runtime error 002 at 0000:0137.", 2},
    {"run_name_taken", true, true, "Runtime error 005 at 0000:0176.", 5},
    {"player_missing_run_name_present", false, true, "Runtime error 002 at 0000:0137.", 2},
};

}  // namespace launcher_tests
