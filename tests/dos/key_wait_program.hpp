#pragma once
// A DOS program that waits for a key and takes it, so that a test can look
// at the screen that the program before it left, and tell whether that
// program left a key behind.
#include <array>
#include <cstdint>

namespace dos_screen::key_wait_program {

inline constexpr std::array<std::uint8_t, 6> CODE = {
    0xB4, 0x00,  // mov ah, 0
    0xCD, 0x16,  // int 16h     wait for a key and take it
    0xCD, 0x20,  // int 20h     end
};

}  // namespace dos_screen::key_wait_program
