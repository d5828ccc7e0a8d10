#pragma once
// The viewer at work on a loaded document: the window of 24 lines on rows
// 1 to 24, the status line on row 25, and the user's verbs, each leaving
// window and status line consistent again.
#include <string>
#include <string_view>

#include "platform/text_screen/console.hpp"
#include "platform/text_screen/video_memory.hpp"
#include "viewer/document.hpp"
#include "viewer/text_rules.hpp"

namespace viewer {

inline constexpr int WINDOW_ROWS = 24;
inline constexpr int STATUS_ROW = 25;
// Where the cursor waits between commands.
inline constexpr int WAIT_COLUMN = 80;

inline constexpr text_screen::Attribute NORMAL = text_screen::attribute_of(text_screen::LIGHT_GREY, text_screen::BLACK);
inline constexpr text_screen::Attribute REVERSE = text_screen::attribute_of(text_screen::BLACK, text_screen::LIGHT_GREY);

// Half a window: of a window's 24 rows, the 13th is the first past it.
inline constexpr LineNumber HALF_WINDOW = LINES_PER_PAGE / 2;

// The page that holds the 13th line of a window whose last line is x: the
// page with more of the window's rows, the later one when each has 12.
// The division truncates toward zero, so any x up to 35 gives page 1.
constexpr LineNumber PageOfLine(LineNumber x) { return (x - HALF_WINDOW) / LINES_PER_PAGE + 1; }

class Viewer {
public:
    // `file_name` is the name as the status line shows it: no directories,
    // capitals (see StatusName).
    Viewer(text_screen::Console& console, const Document& document, std::string_view file_name);

    // The status line with the page count, the help text and the file name.
    void WriteStatusLine();

    // The window from line `top` on, rows straight into video memory, and
    // the page number.
    void ShowWindow(LineNumber top);

    // The moves.
    void LineForward();
    void LineBack();
    void PageForward();
    void PageBack();
    void FirstPage();
    void LastPage();

    // The prompts and the search.
    void GoToPage();
    void Find();
    void FindNext();
    // From the line below TopLine forward; true with TopLine on the match,
    // or false with "Search String Not Found" on the status line.
    bool FindLine();

    // The help text back in the help area of the status line.
    void ShowHelp();

    LineNumber TopLine() const { return TopLine_; }
    const std::string& SearchText() const { return SearchText_; }
    bool HelpPending() const { return HelpPending_; }
    void ClearHelpPending() { HelpPending_ = false; }

private:
    void DrawLine(int row, LineNumber line);
    void ShowPageNumber(LineNumber last_line);
    void ClearHelp();
    void Reverse();
    void Normal();
    void WaitPosition();

    text_screen::Console& console_;
    text_screen::VideoMemory& cells_;
    const Document& document_;
    std::string file_name_;
    text_screen::Row BlankRow_;
    // The page number and page count fields: 3 wide, wider for documents
    // of more than 999 pages.
    int number_width_;
    int number_column_;
    LineNumber TopLine_ = 1;
    std::string SearchText_;
    bool HelpPending_ = false;
};

// The name for the status line: the part after the last '/', decoded as a
// text is under `rules`, letters a to z in capitals, cut to the 13 columns
// from 67 to 79.
std::string StatusName(std::string_view parameter, TextRules rules = TextRules::dos);

}  // namespace viewer
