#pragma once
// A viewer at work on the in-memory screen: a document loaded from a text,
// the status line and first window shown, then the command loop on a key
// script until it quits or the script runs out.
#include <optional>
#include <string>

#include "platform/text_screen/console.hpp"
#include "platform/text_screen/memory_screen.hpp"
#include "tests/viewer/viewer_fixtures.hpp"
#include "viewer/document.hpp"
#include "viewer/viewer.hpp"

namespace viewer_test {

class ViewerRun {
public:
    ViewerRun(const std::string& text, const Script& script, const std::string& status_name = "DOC.TXT");
    ViewerRun(const ViewerRun&) = delete;
    ViewerRun& operator=(const ViewerRun&) = delete;

    // Runs the command loop on more keys.
    void keys(const Script& script);

    bool quit() const { return quit_; }
    viewer::LineNumber top() const { return viewer_->TopLine(); }
    const viewer::Viewer& viewer() const { return *viewer_; }
    const text_screen::MemoryScreen& screen() const { return screen_; }

    std::string row(int r) const { return screen_.cells().text(r); }
    // Columns `first` to `last` of the status line.
    std::string status(int first, int last) const { return row(25).substr(first - 1, last - first + 1); }
    std::string page_field() const { return status(7, 9); }
    std::string help_area() const { return status(18, 60); }

    // Rows 1 to 24 show the lines from `top` on of a numbered text of
    // `text_lines` lines (empty rows for the end and filler lines and
    // behind the last stored line), all light grey on black.
    ::testing::AssertionResult shows_window(viewer::LineNumber top, int text_lines) const;

private:
    text_screen::MemoryScreen screen_;
    text_screen::Console console_{screen_, screen_};
    viewer::Document document_;
    std::optional<viewer::Viewer> viewer_;
    bool quit_ = false;
};

}  // namespace viewer_test
