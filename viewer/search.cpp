// The search prompt and the forward search, on the help area of the
// status line.
#include <string>

#include "viewer/capitals.hpp"
#include "viewer/prompts.hpp"
#include "viewer/viewer.hpp"

namespace viewer {
namespace {

constexpr std::string_view SEARCH_PROMPT = "Enter Search String: ";
constexpr std::string_view SEARCHING = "Searching . . .";
constexpr std::string_view NOT_FOUND = "Search String Not Found";
constexpr std::size_t SEARCH_ENTRY_LENGTH = 20;

}  // namespace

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
    const LineNumber i = document_.lines.find(TopLine_ + 1, document_.TotalLines, SearchText_);
    if (i == 0) {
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
