// The page prompt, the search prompt and the forward search, on the help
// area of the status line.
#include <algorithm>
#include <array>
#include <string>

#include "viewer/prompts.hpp"
#include "viewer/viewer.hpp"

namespace viewer {
namespace {

constexpr std::string_view PAGE_PROMPT = "Enter Page: ";
constexpr std::string_view SEARCH_PROMPT = "Enter Search String: ";
constexpr std::string_view SEARCHING = "Searching . . .";
constexpr std::string_view NOT_FOUND = "Search String Not Found";
constexpr std::size_t PAGE_ENTRY_LENGTH = 5;
constexpr std::size_t SEARCH_ENTRY_LENGTH = 20;

// Whether `line` holds `upper` (in capitals) without regard to the case of
// a to z in the line.
bool holds(std::string_view line, std::string_view upper) {
    if (line.size() < upper.size()) return false;
    std::array<char, LINE_LENGTH> copy{};
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        copy[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return std::string_view(copy.data(), line.size()).find(upper) != std::string_view::npos;
}

}  // namespace

void Viewer::GoToPage() {
    ClearHelp();
    console_.write(PAGE_PROMPT);
    // Documents of more than 99999 pages need room for their page numbers.
    const std::size_t width = std::max(PAGE_ENTRY_LENGTH, static_cast<std::size_t>(number_width_));
    const long long n = InputNumber(console_, 1, document_.PageCount, 0, width);
    if (n > 0) TopLine_ = (n - 1) * LINES_PER_PAGE + 1;
    ShowHelp();
    if (n > 0) ShowWindow(TopLine_);
}

void Viewer::Find() {
    ClearHelp();
    console_.write(SEARCH_PROMPT);
    SearchText_ = UpperCaseText(InputLine(console_, SEARCH_ENTRY_LENGTH));
    if (SearchText_.empty()) {
        ShowHelp();
        return;
    }
    FindNext();
}

void Viewer::FindNext() {
    if (SearchText_.empty()) return;
    if (FindLine()) {
        ShowHelp();
        ShowWindow(TopLine_);
    } else {
        HelpPending_ = true;
    }
}

bool Viewer::FindLine() {
    ClearHelp();
    console_.write(SEARCHING);
    WaitPosition();
    // A long search should not leave the user looking at a stale screen.
    console_.screen().show();
    // Forward from the line below the top line, and no further than the
    // last stored line.
    LineNumber i = TopLine_ + 1;
    while (i <= document_.TotalLines && !holds(document_.lines.line(i), SearchText_)) ++i;
    if (i > document_.TotalLines) {
        ClearHelp();
        console_.write(NOT_FOUND);
        Normal();
        WaitPosition();
        return false;
    }
    TopLine_ = i;
    return true;
}

}  // namespace viewer
