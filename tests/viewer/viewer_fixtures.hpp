#pragma once
// Texts and keys for the viewer's tests.
#include <string>
#include <vector>

#include "platform/text_screen/keyboard.hpp"
#include "platform/text_screen/memory_screen.hpp"

namespace viewer_test {

// The text the help area shows between commands.
inline const std::string HELP = "<F1> Find  <F2> Next  <F3> Page  <ESC> Exit";

// "Line 1" to "Line n", each ended by CR LF.
std::string numbered_text(int lines);

// The keys by the names the viewer's user knows.
namespace key {
inline constexpr text_screen::Key PAGE_UP = text_screen::extended_key(text_screen::scan::PAGE_UP);
inline constexpr text_screen::Key PAGE_DOWN = text_screen::extended_key(text_screen::scan::PAGE_DOWN);
inline constexpr text_screen::Key UP = text_screen::extended_key(text_screen::scan::UP);
inline constexpr text_screen::Key DOWN = text_screen::extended_key(text_screen::scan::DOWN);
inline constexpr text_screen::Key HOME = text_screen::extended_key(text_screen::scan::HOME);
inline constexpr text_screen::Key END = text_screen::extended_key(text_screen::scan::END);
inline constexpr text_screen::Key F1 = text_screen::extended_key(text_screen::scan::F1);
inline constexpr text_screen::Key F2 = text_screen::extended_key(text_screen::scan::F2);
inline constexpr text_screen::Key F3 = text_screen::extended_key(text_screen::scan::F3);
inline constexpr text_screen::Key ESC = text_screen::ordinary_key(text_screen::code::ESC);
inline constexpr text_screen::Key ENTER = text_screen::ordinary_key(text_screen::code::ENTER);
inline constexpr text_screen::Key BACKSPACE = text_screen::ordinary_key(text_screen::code::BACKSPACE);
constexpr text_screen::Key of(char c) { return text_screen::ordinary_key(static_cast<std::uint8_t>(c)); }
}  // namespace key

// A script: each inner list is one burst, typed together.
using Script = std::vector<std::vector<text_screen::Key>>;

// Each key of `keys` as a burst of its own, as a user types them one by one.
Script one_by_one(const std::vector<text_screen::Key>& keys);
// The characters of `text`, one by one.
Script typed(const std::string& text);
Script operator+(Script a, const Script& b);
std::vector<text_screen::Key> operator+(std::vector<text_screen::Key> a, const std::vector<text_screen::Key>& b);

void type_script(text_screen::MemoryScreen& screen, const Script& script);

}  // namespace viewer_test
