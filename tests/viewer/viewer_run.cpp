/*
 * Drives a viewer against a screen held in memory and judges the window it leaves there. The
 * constructor draws the first window before any key is read. Later scripts go on from the state
 * the last one left, since screen, document and viewer stay in place.
 */
#include <gtest/gtest.h>

#include "tests/viewer/viewer_run.hpp"
#include "viewer/view_document.hpp"

namespace viewer_test {

ViewerRun::ViewerRun(const std::string& text, const Script& script, const std::string& status_name) {
    viewer::TextSource source = viewer::TextSource::of_text(text);
    document_ = viewer::LoadDocument(source);
    viewer_.emplace(console_, document_, status_name);
    viewer_->WriteStatusLine();
    viewer_->ShowWindow(viewer_->TopLine());
    keys(script);
}

void ViewerRun::keys(const Script& script) {
    // The keys are queued before the loop starts; running out of them is what ends a script that
    // does not quit.
    type_script(screen_, script);
    try {
        viewer::CommandLoop(console_, *viewer_);
        quit_ = true;
    } catch (const text_screen::KeysExhausted&) {
        quit_ = false;
    }
}

::testing::AssertionResult ViewerRun::shows_window(viewer::LineNumber top, int text_lines) const {
    for (int r = 1; r <= viewer::WINDOW_ROWS; ++r) {
        const viewer::LineNumber line = top + r - 1;
        std::string expected = line <= text_lines ? "Line " + std::to_string(line) : "";
        // Padding to the full width makes text left over from an earlier window fail the
        // comparison.
        expected.resize(80, ' ');
        if (row(r) != expected) {
            return ::testing::AssertionFailure() << "row " << r << " is \"" << row(r) << "\", not line " << line;
        }
        for (int c = 1; c <= 80; ++c) {
            if (screen_.cells().at(c, r).attribute != viewer::NORMAL) {
                return ::testing::AssertionFailure() << "row " << r << " column " << c << " is not light grey on black";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace viewer_test
