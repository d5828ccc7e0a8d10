#pragma once
// Waiting for DOSBox's screen to look as expected, cell by cell, with the
// screen as read in the failure message.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/dos_screen/dosbox_window.hpp"

namespace dos_screen {

// Until the whole screen looks as `expected` (rows `first` to `last`).
::testing::AssertionResult shows(const DosboxWindow& dosbox, const screen::VideoMemory& expected, int first = 1,
                                 int last = screen::ROWS, std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Until `ready` holds for a shot; the failure message shows the last one.
::testing::AssertionResult shows_that(const DosboxWindow& dosbox, const std::function<bool(const ScreenShot&)>& ready,
                                      const std::string& what,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(60));

}  // namespace dos_screen
