/*
 * Polls DOSBox's screen through wait_for() until a condition holds, and turns the outcome into a
 * gtest result that describes the last shot on failure. Both checks fetch dosbox_glyphs() before
 * the timeout starts, so a first call that has to make the glyph picture does not use up the
 * limit.
 */
#include "tests/dos_screen/screen_checks.hpp"

namespace dos_screen {

::testing::AssertionResult shows(const DosboxWindow& dosbox, const screen::VideoMemory& expected, int first, int last,
                                 std::chrono::milliseconds timeout) {
    const auto [shot, ready] = dosbox.wait_for(
        dosbox_glyphs(), [&](const ScreenShot& s) { return !s.first_difference(expected, first, last); }, timeout);
    if (ready) return ::testing::AssertionSuccess();
    // The shot is there even on failure, as wait_for() takes at least one. Comparing it again over
    // the same rows finds the cell to report.
    const screen::CursorPosition at = shot->first_difference(expected, first, last).value_or(screen::CursorPosition{});
    return ::testing::AssertionFailure() << "column " << at.column << ", row " << at.row << " differs\nexpected:\n"
                                         << describe(expected, first, last) << "shown:\n"
                                         << describe(shot->cells(), first, last);
}

::testing::AssertionResult shows_that(const DosboxWindow& dosbox, const std::function<bool(const ScreenShot&)>& ready,
                                      const std::string& what, std::chrono::milliseconds timeout) {
    const auto [shot, held] = dosbox.wait_for(dosbox_glyphs(), ready, timeout);
    if (held) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "never " << what << "; shown:\n" << describe(shot->cells());
}

}  // namespace dos_screen
