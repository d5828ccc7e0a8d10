// Line entry and numbers on the status line, and the page prompt.
#include "viewer/prompts.hpp"

#include <algorithm>

#include "platform/text_screen/keyboard.hpp"
#include "viewer/viewer.hpp"

namespace viewer {
namespace {

constexpr std::string_view PAGE_PROMPT = "Enter Page: ";
constexpr std::size_t PAGE_ENTRY_LENGTH = 5;

// The space overwrites the echoed symbol, and the second backspace puts the cursor back on the
// freed cell.
void erase_one(text_screen::Console& console) {
    console.write('\b');
    console.write(' ');
    console.write('\b');
}

}  // namespace

std::string InputLine(text_screen::Console& console, std::size_t max_length) {
    std::string text;
    for (;;) {
        // A closed keyboard ends the entry as Enter would: the wait is over.
        if (console.keyboard_closed()) return text;
        const std::uint8_t c = console.read_key();
        if (c == text_screen::code::ENTER) return text;
        if (c == text_screen::code::BACKSPACE) {
            if (!text.empty()) {
                text.pop_back();
                erase_one(console);
            }
        } else if (c != 0 && text.size() < max_length) {
            text.push_back(static_cast<char>(c));
            console.write_symbol(c);
        }
    }
}

long long ParseNumber(std::string_view text, std::size_t width) {
    text = text.substr(0, width);
    std::size_t i = 0;
    while (i < text.size() && (text[i] < '0' || text[i] > '9')) ++i;
    long long value = 0;
    // Stops at the first non-digit, so "ab12c" gives 12; the width bounds the value, five
    // characters giving at most 99999.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

long long InputNumber(text_screen::Console& console, long long lower, long long upper, long long fallback,
                      std::size_t width) {
    for (;;) {
        const std::string entry = InputLine(console, width);
        // Only an entry with no characters counts as empty: "abc" parses to 0 and must still pass
        // the range check.
        if (entry.empty()) return fallback;
        const long long n = ParseNumber(entry, width);
        if (n >= lower && n <= upper) return n;
        // Each stored character was echoed as one symbol, so this many erasures bring the cursor
        // back to the end of the prompt.
        for (std::size_t i = 0; i < entry.size(); ++i) erase_one(console);
    }
}

// ClearHelp leaves the cursor at the start of the help area in reverse colours, which is where and
// how the prompt appears.
void Viewer::GoToPage() {
    ClearHelp();
    console_.write(PAGE_PROMPT);
    // Documents of more than 99999 pages need room for their page numbers.
    const std::size_t width = std::max(PAGE_ENTRY_LENGTH, static_cast<std::size_t>(number_width_));
    // The fallback 0 lies below the lowest page, so it can only mean that no page was chosen.
    const long long n = InputNumber(console_, 1, document_.PageCount, 0, width);
    if (n > 0) TopLine_ = (n - 1) * LINES_PER_PAGE + 1;
    ShowHelp();
    if (n > 0) ShowWindow(TopLine_);
}

}  // namespace viewer
