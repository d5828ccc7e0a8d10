#pragma once
// The keyboard as the BIOS gives it (INT 16h): a key is a character code
// and a scan code; an extended key has character code 0 and is told by its
// scan code alone.
#include <cstdint>

namespace text_screen {

struct Key {
    std::uint8_t code = 0;  // character code; 0 for an extended key
    std::uint8_t scan = 0;  // scan code; what the programs read of an extended key

    constexpr bool extended() const { return code == 0; }
    friend constexpr bool operator==(const Key&, const Key&) = default;
};

// Character codes of the keys the programs know by name.
namespace code {
inline constexpr std::uint8_t BACKSPACE = 8;
inline constexpr std::uint8_t TAB = 9;
inline constexpr std::uint8_t ENTER = 13;
inline constexpr std::uint8_t ESC = 27;
}  // namespace code

// Scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t F1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t F2 = 60;
inline constexpr std::uint8_t F3 = 61;
inline constexpr std::uint8_t F4 = 62;
inline constexpr std::uint8_t F5 = 63;
inline constexpr std::uint8_t F6 = 64;
inline constexpr std::uint8_t F7 = 65;
inline constexpr std::uint8_t F8 = 66;
inline constexpr std::uint8_t F9 = 67;
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
inline constexpr std::uint8_t HOME = 71;
inline constexpr std::uint8_t UP = 72;
inline constexpr std::uint8_t PAGE_UP = 73;
inline constexpr std::uint8_t LEFT = 75;
inline constexpr std::uint8_t RIGHT = 77;
inline constexpr std::uint8_t END = 79;
inline constexpr std::uint8_t DOWN = 80;
inline constexpr std::uint8_t PAGE_DOWN = 81;
inline constexpr std::uint8_t INSERT = 82;
inline constexpr std::uint8_t DELETE = 83;
inline constexpr std::uint8_t SHIFT_TAB = 15;
inline constexpr std::uint8_t CTRL_AT = 3;  // Ctrl-@, the PC's NUL key
}  // namespace scan

constexpr Key ordinary_key(std::uint8_t character) { return {character, 0}; }
constexpr Key extended_key(std::uint8_t scan_code) { return {0, scan_code}; }

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Waits for a key and takes it (INT 16h function 00h).
    virtual Key read_key() = 0;
    // Whether a key waits; the key is not taken (INT 16h function 01h).
    virtual bool key_pending() = 0;
    // True once the keyboard is gone for good (a window closed) and every
    // key typed before has been read. From then on a key is always pending
    // and every read gives Esc at once, so that each wait of the programs
    // ends as it ends on Esc; a reader that takes Esc as text (a line
    // entry) asks here.
    virtual bool closed() { return false; }

protected:
    Keyboard() = default;
    Keyboard(const Keyboard&) = default;
    Keyboard& operator=(const Keyboard&) = default;
};

}  // namespace text_screen
