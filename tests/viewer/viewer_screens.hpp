#pragma once
// Walks through texts, key by key, and the screen the viewer shows after
// each step, as every build's tests expect it: the viewer on the in-memory
// screen, the real kview in a terminal and KVIEW.EXE in DOSBox check
// against this one table. The texts read the same by DOS's rules and the
// host's.
#include <ostream>
#include <string>
#include <vector>

#include "platform/text_screen/keyboard.hpp"
#include "platform/text_screen/video_memory.hpp"

namespace viewer_test {

struct ScreenStep {
    std::string what;
    std::vector<text_screen::Key> keys;  // typed one by one
    long long top;                  // the text line on row 1
    int page;                       // the status line's page number
    std::string help;               // the help area, columns 18 to 60
};

struct ScreenWalk {
    std::string name;       // for the test's name
    std::string file_name;  // as given to the viewer, in capitals
    std::string text;
    std::vector<std::string> lines;  // as the viewer shows them
    int pages;
    std::vector<ScreenStep> steps;
};

const std::vector<ScreenWalk>& screen_walks();

// Rows 1 to 24: the lines from `step.top` on, light grey on black; row 25:
// the status line in black on light grey up to column 79, column 80 blank.
text_screen::VideoMemory expected_screen(const ScreenWalk& walk, const ScreenStep& step);

// A key as tmux names it ("NPage", "F1", "Enter", or the character).
std::string tmux_key_name(text_screen::Key key);

}  // namespace viewer_test

namespace viewer_test {
// Test names say the walk by its name.
inline void PrintTo(const ScreenWalk& walk, std::ostream* out) { *out << walk.name; }
}  // namespace viewer_test
