/*
 * Builds the table of key walks and works out the screen each step should leave. A walk pairs a
 * raw text with its lines as shown; a step holds its keys and the top line, page and help text
 * expected after them. Steps build on one another, so their order within a walk matters. From a
 * walk and a step expected_screen() composes the cells, while tmux_key_name() names the same keys
 * for a terminal session.
 */
#include "tests/viewer/viewer_screens.hpp"

#include <cstdio>

#include "tests/viewer/viewer_fixtures.hpp"

namespace viewer_test {
namespace {

using namespace key;

const std::string NOT_FOUND = "Search String Not Found";

// The order is first, typed, last: keys_of({F3}, "12a", {ENTER}) gives the five keys F3, 1, 2, a,
// ENTER.
std::vector<text_screen::Key> keys_of(std::initializer_list<text_screen::Key> first, const std::string& typed = "",
                                 std::initializer_list<text_screen::Key> last = {}) {
    std::vector<text_screen::Key> keys(first);
    for (const char c : typed) keys.push_back(of(c));
    keys.insert(keys.end(), last);
    return keys;
}

std::vector<std::string> numbered_lines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("Line " + std::to_string(i));
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// Longer than a 64 KB segment holds: 3000 lines of 70 characters.
std::vector<std::string> long_lines() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 3000; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "Line %04d ", i);
        std::string line = number;
        while (line.size() < 70) line += static_cast<char>('a' + (line.size() + static_cast<std::size_t>(i)) % 26);
        lines.push_back(line);
    }
    return lines;
}

std::vector<ScreenWalk> make_walks() {
    std::vector<ScreenWalk> walks;

    walks.push_back({"paging", "NOTES.TXT", numbered_text(300), numbered_lines(300), 13,
                     {
                         {"the first page", {}, 1, 1, HELP},
                         {"Page Down", {PAGE_DOWN}, 25, 2, HELP},
                         {"Page Up", {PAGE_UP}, 1, 1, HELP},
                         {"Down", {DOWN}, 2, 1, HELP},
                         {"Up", {UP}, 1, 1, HELP},
                         {"End", {END}, 289, 13, HELP},
                         {"Up on the last page", {UP}, 288, 13, HELP},
                         {"Home", {HOME}, 1, 1, HELP},
                         {"F3 to page 2", keys_of({F3}, "2", {ENTER}), 25, 2, HELP},
                         {"F3 to page 12a", keys_of({F3}, "12a", {ENTER}), 265, 12, HELP},
                     }});

    std::vector<std::string> words = numbered_lines(60);
    words[2] += " holds The word";
    words[39] += " holds THE word";
    walks.push_back({"search", "WORDS.TXT", joined(words), words, 3,
                     {
                         {"the first page", {}, 1, 1, HELP},
                         {"F1 finds \"the\" in any case", keys_of({F1}, "the", {ENTER}), 3, 1, HELP},
                         {"F2 finds it again", {F2}, 40, 3, HELP},
                         {"F2 without a later match", {F2}, 40, 3, NOT_FOUND},
                         {"the next key brings the help back", {DOWN}, 41, 3, HELP},
                     }});

    // Tabs run to the next multiple of 8 columns: "beta" gets 4 blanks, two leading tabs give 16.
    // The text ends at the 0x1A byte, so what follows it is absent from the expected lines.
    walks.push_back({"tabs_and_ctrl_z", "TABS.TXT", "alpha\r\nbeta\tgamma\r\n\t\tx\r\nend\x1Anot shown\r\n",
                     {"alpha", "beta    gamma", "                x", "end"}, 1,
                     {{"the first page", {}, 1, 1, HELP}}});

    const std::vector<std::string> long_text = long_lines();
    walks.push_back({"beyond_one_segment", "LONG.TXT", joined(long_text), long_text, 126,
                     {
                         {"the first page", {}, 1, 1, HELP},
                         {"F3 to page 125", keys_of({F3}, "125", {ENTER}), 2977, 125, HELP},
                         {"End", {END}, 3001, 126, HELP},
                         {"Up to the last line", {UP}, 3000, 126, HELP},
                     }});
    return walks;
}

}  // namespace

// Built on the first call and kept for the rest of the run, so references to its walks and steps
// stay valid.
const std::vector<ScreenWalk>& screen_walks() {
    static const std::vector<ScreenWalk> walks = make_walks();
    return walks;
}

text_screen::VideoMemory expected_screen(const ScreenWalk& walk, const ScreenStep& step) {
    text_screen::VideoMemory cells;
    for (int row = 1; row <= 24; ++row) {
        const long long line = step.top + row - 1;
        // Rows past the last line keep the cells' initial state, as in the whole window for top
        // 3001.
        if (line > static_cast<long long>(walk.lines.size())) continue;
        const std::string& text = walk.lines[static_cast<std::size_t>(line - 1)];
        // Nothing clips the text here, so a walk's lines must fit in 80 columns; the longest have
        // 70 characters.
        for (std::size_t i = 0; i < text.size(); ++i) cells.at(static_cast<int>(i) + 1, row).character = static_cast<std::uint8_t>(text[i]);
    }
    char numbers[32];
    // With numbers of up to three digits this is 17 characters, the page in columns 7 to 9, so the
    // help text starts in column 18.
    std::snprintf(numbers, sizeof numbers, " Page %3d/%3d    ", step.page, walk.pages);
    std::string status = numbers + step.help;
    // Cutting or padding to 66 puts the file name in column 67 whatever the help text's length.
    status.resize(66, ' ');
    status += walk.file_name;
    status.resize(79, ' ');
    for (std::size_t i = 0; i < status.size(); ++i)
        cells.at(static_cast<int>(i) + 1, 25) = {static_cast<std::uint8_t>(status[i]), 0x70};
    return cells;
}

std::string tmux_key_name(text_screen::Key key) {
    if (!key.extended()) {
        if (key.code == text_screen::code::ENTER) return "Enter";
        if (key.code == text_screen::code::ESC) return "Escape";
        return std::string(1, static_cast<char>(key.code));
    }
    switch (key.scan) {
        case text_screen::scan::PAGE_DOWN: return "NPage";
        case text_screen::scan::PAGE_UP: return "PPage";
        case text_screen::scan::UP: return "Up";
        case text_screen::scan::DOWN: return "Down";
        case text_screen::scan::HOME: return "Home";
        case text_screen::scan::END: return "End";
        // Function keys are counted from F1, so F3, two scan codes on, gives "F3". Another kind of
        // extended key needs a case of its own above.
        default: return "F" + std::to_string(key.scan - text_screen::scan::F1 + 1);
    }
}

}  // namespace viewer_test
