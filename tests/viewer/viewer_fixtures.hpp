#pragma once
// Texts and keys for the viewer's tests.
#include <string>
#include <vector>

#include "platform/screen/keyboard.hpp"
#include "platform/screen/memory_screen.hpp"

namespace viewer_test {

// The text the help area shows between commands.
inline const std::string HELP = "<F1> Find  <F2> Next  <F3> Page  <ESC> Exit";

// "Line 1" to "Line n", each ended by CR LF.
std::string numbered_text(int lines);

// The keys by the names the viewer's user knows.
namespace key {
inline constexpr screen::Key PAGE_UP = screen::extended_key(screen::scan::PAGE_UP);
inline constexpr screen::Key PAGE_DOWN = screen::extended_key(screen::scan::PAGE_DOWN);
inline constexpr screen::Key UP = screen::extended_key(screen::scan::UP);
inline constexpr screen::Key DOWN = screen::extended_key(screen::scan::DOWN);
inline constexpr screen::Key HOME = screen::extended_key(screen::scan::HOME);
inline constexpr screen::Key END = screen::extended_key(screen::scan::END);
inline constexpr screen::Key F1 = screen::extended_key(screen::scan::F1);
inline constexpr screen::Key F2 = screen::extended_key(screen::scan::F2);
inline constexpr screen::Key F3 = screen::extended_key(screen::scan::F3);
inline constexpr screen::Key ESC = screen::ordinary_key(screen::code::ESC);
inline constexpr screen::Key ENTER = screen::ordinary_key(screen::code::ENTER);
inline constexpr screen::Key BACKSPACE = screen::ordinary_key(screen::code::BACKSPACE);
constexpr screen::Key of(char c) { return screen::ordinary_key(static_cast<std::uint8_t>(c)); }
}  // namespace key

// A script: each inner list is one burst, typed together.
using Script = std::vector<std::vector<screen::Key>>;

// Each key of `keys` as a burst of its own, as a user types them one by one.
Script one_by_one(const std::vector<screen::Key>& keys);
// The characters of `text`, one by one.
Script typed(const std::string& text);
Script operator+(Script a, const Script& b);
std::vector<screen::Key> operator+(std::vector<screen::Key> a, const std::vector<screen::Key>& b);

void type_script(screen::MemoryScreen& screen, const Script& script);

}  // namespace viewer_test
