#pragma once
// DOSBox's screen for the tests: screenshots (Ctrl+F5) read cell by cell
// against the glyphs and colours taken from DOSBox once per test run, and
// waits until the screen looks as expected, with the screen as read in
// the failure message.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/dos/dosbox.hpp"
#include "tests/dos/screen_shot.hpp"

namespace dos_tests {

using dos_screen::ScreenShot;

// A screenshot now, as a PNG file at `into`. DOSBox needs a display.
std::filesystem::path take_shot(Dosbox& dosbox, const std::filesystem::path& into);

// Where the glyph screen's shot is kept in the build folder.
std::filesystem::path kept_glyph_shot();
// The glyphs and colours, from the kept shot, taken first when there is none.
const dos_screen::Glyphs& dosbox_glyphs();

// Shots until `ready` holds; the failure message shows the last one.
::testing::AssertionResult shows_that(Dosbox& dosbox, const std::function<bool(const ScreenShot&)>& ready,
                                      const std::string& what,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(60));
// Until rows `first` to `last` look as in `expected`, cell by cell.
::testing::AssertionResult shows(Dosbox& dosbox, const text_screen::VideoMemory& expected, int first = 1,
                                 int last = text_screen::ROWS, std::chrono::milliseconds timeout = std::chrono::seconds(60));

// A DOS program that waits for a key and takes it, as WAITKEY.COM.
void add_key_wait(const DosDrive& drive);

}  // namespace dos_tests
