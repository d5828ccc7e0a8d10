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

text_screen::VideoMemory title_picture_screen() { return title_picture_screen(launcher::TITLE_PICTURE); }

text_screen::VideoMemory title_picture_screen(std::span<const std::uint8_t, text_screen::SCREEN_IMAGE_SIZE> title) {
    text_screen::VideoMemory cells;
    cells.load(title);
    return cells;
}

text_screen::VideoMemory message_screen(int colour, std::string_view message) {
    text_screen::VideoMemory cells;
    write_centred(cells, launcher::MESSAGE_ROW, colour, message);
    return cells;
}

text_screen::VideoMemory credits_screen(std::string_view first, std::string_view second) {
    text_screen::VideoMemory cells;
    write_centred(cells, launcher::FIRST_CREDIT_ROW, text_screen::LIGHT_MAGENTA, first);
    write_centred(cells, launcher::SECOND_CREDIT_ROW, text_screen::LIGHT_CYAN, second);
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
