#pragma once
// What the show puts on the screen and what a failed hand-off says, as
// every build's tests expect it: the in-memory show, the real kobalt in a
// terminal and KOBALT.EXE in DOSBox check against these.
#include <ostream>
#include <string>
#include <vector>

#include "platform/text_screen/video_memory.hpp"

namespace launcher_tests {

// The title picture, cell by cell.
text_screen::VideoMemory title_picture_screen();
// The pulsing message on row 13 in `colour` on black, the rest blank.
text_screen::VideoMemory message_screen(int colour);
// The two credit lines on rows 20 and 21, the rest blank.
text_screen::VideoMemory credits_screen();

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
