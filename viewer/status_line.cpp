// The status line on row 25, in reverse colours:
//   column 1        a space
//   columns 2-10    "Page    /", the page number in columns 7-9
//   columns 11-13   the page count
//   columns 18-60   the help text, or a prompt or message in its place
//   columns 67-79   the file name; column 80 is never written, since a
//                   write there would scroll the screen.
// Documents of more than 999 pages widen the two number fields into the
// blank columns 14 to 17, and beyond 99999 pages the word "Page" gives
// way to them.
#include <algorithm>
#include <string>

#include "viewer/capitals.hpp"
#include "viewer/cells.hpp"
#include "viewer/viewer.hpp"

namespace viewer {
namespace {

constexpr std::string_view HELP_TEXT = "<F1> Find  <F2> Next  <F3> Page  <ESC> Exit";
constexpr std::string_view PAGE_WORD = "Page";
constexpr int FIRST_COLUMN = 1;
constexpr int WORD_COLUMN = 2;
// The page number's column behind the word, and in its place when it has gone.
constexpr int NUMBER_COLUMN = 7;
constexpr int WIDE_NUMBER_COLUMN = WORD_COLUMN;
constexpr int HELP_COLUMN = 18;
constexpr int NAME_COLUMN = 67;
constexpr std::size_t NAME_ROOM = 13;
constexpr int STATUS_WIDTH = 79;
constexpr int NUMBER_WIDTH = 3;
// The widest number fields that leave room for the word.
constexpr int WIDEST_WITH_WORD = 5;

int digits_of(LineNumber n) { return static_cast<int>(std::to_string(n).size()); }

}  // namespace

std::string StatusName(std::string_view parameter, TextRules rules) {
    const std::size_t slash = parameter.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? parameter : parameter.substr(slash + 1);
    std::string name = UpperCaseText(rules == TextRules::host ? decoded_cells(base) : std::string(base));
    if (name.size() > NAME_ROOM) name.resize(NAME_ROOM);
    return name;
}

Viewer::Viewer(text_screen::Console& console, const Document& document, std::string_view file_name)
    : console_(console), cells_(console.screen().cells()), document_(document), file_name_(file_name) {
    BlankRow_.fill(text_screen::Cell{' ', NORMAL});
    number_width_ = std::max(NUMBER_WIDTH, digits_of(document.PageCount));
    number_column_ = number_width_ <= WIDEST_WITH_WORD ? NUMBER_COLUMN : WIDE_NUMBER_COLUMN;
}

void Viewer::Reverse() {
    console_.set_text_colour(text_screen::BLACK);
    console_.set_background_colour(text_screen::LIGHT_GREY);
}

void Viewer::Normal() {
    console_.set_text_colour(text_screen::LIGHT_GREY);
    console_.set_background_colour(text_screen::BLACK);
}

void Viewer::WaitPosition() { console_.place_cursor(WAIT_COLUMN, STATUS_ROW); }

void Viewer::WriteStatusLine() {
    console_.place_cursor(FIRST_COLUMN, STATUS_ROW);
    Reverse();
    console_.write(std::string(STATUS_WIDTH, ' '));
    console_.place_cursor(WORD_COLUMN, STATUS_ROW);
    if (number_column_ == NUMBER_COLUMN) console_.write(PAGE_WORD);
    console_.place_cursor(number_column_ + number_width_, STATUS_ROW);
    console_.write('/');
    console_.write_number(document_.PageCount, number_width_);
    console_.place_cursor(NAME_COLUMN, STATUS_ROW);
    // Symbols only: a control character in a name must not move the cursor.
    for (const char c : file_name_) console_.write_symbol(static_cast<std::uint8_t>(c));
    ShowHelp();
    HelpPending_ = false;
    Normal();
}

void Viewer::ShowHelp() {
    console_.place_cursor(HELP_COLUMN, STATUS_ROW);
    Reverse();
    console_.write(HELP_TEXT);
    Normal();
    WaitPosition();
}

void Viewer::ClearHelp() {
    console_.place_cursor(HELP_COLUMN, STATUS_ROW);
    Reverse();
    console_.write(std::string(HELP_TEXT.size(), ' '));
    console_.place_cursor(HELP_COLUMN, STATUS_ROW);
}

void Viewer::ShowPageNumber(LineNumber last_line) {
    console_.place_cursor(number_column_, STATUS_ROW);
    Reverse();
    console_.write_number(PageOfLine(std::min(last_line, document_.TotalLines)), number_width_);
    Normal();
    WaitPosition();
}

}  // namespace viewer
