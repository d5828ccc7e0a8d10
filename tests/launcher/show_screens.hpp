#pragma once
// What the show puts on the screen and what a failed hand-off says, as
// every build's tests expect it: the in-memory show, the real kobalt in a
// terminal and KOBALT.EXE in DOSBox check against these.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/show.hpp"
#include "platform/text_screen/video_memory.hpp"

namespace launcher_tests {

// The built-in show's screens by default; a show the maker made gives its
// own title, message and credit lines (code page 437 bytes).
// The title picture, cell by cell.
text_screen::VideoMemory title_picture_screen();
text_screen::VideoMemory title_picture_screen(std::span<const std::uint8_t, text_screen::SCREEN_IMAGE_SIZE> title);
// The pulsing message on row 13 in `colour` on black, the rest blank.
text_screen::VideoMemory message_screen(int colour, std::string_view message = launcher::MESSAGE);
// The two credit lines on rows 20 and 21, the rest blank.
text_screen::VideoMemory credits_screen(std::string_view first = launcher::FIRST_CREDIT,
                                        std::string_view second = launcher::SECOND_CREDIT);

// The colours the message takes, in the order it shows them.
inline const std::vector<int> MESSAGE_COLOURS{0, 8, 7, 15, 7, 8};

// A hand-off that stops before the player runs, and what it leaves.
struct FailureCase {
    const char* name;
    bool stored_player;   // KOBALT.OVR is there
    bool run_name_taken;  // VORPA.EXE is there already
    std::string message;
    int exit_code;
};

extern const std::vector<FailureCase> HAND_OFF_FAILURES;

// Test names say the case by its name.
inline void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

}  // namespace launcher_tests
