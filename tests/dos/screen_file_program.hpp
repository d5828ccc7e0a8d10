#pragma once
// A tiny DOS program that shows a screen file as the launcher shows its
// title picture: the 4000 bytes of TITLE.BIN copied straight into video
// memory at B800h, the cursor hidden; it ends on a key.
#include <array>
#include <cstdint>

namespace dos_screen::screen_file_program {

// 8086 code of a .COM program, loaded at offset 100h.
inline constexpr std::array<std::uint8_t, 55> CODE = {
    0xB8, 0x00, 0x3D,  // mov ax, 3D00h         open for reading
    0xBA, 0x2D, 0x01,  // mov dx, name
    0xCD, 0x21,        // int 21h
    0x72, 0x21,        // jc end
    0x89, 0xC3,        // mov bx, ax
    0xB8, 0x00, 0xB8,  // mov ax, B800h
    0x1E,              // push ds
    0x8E, 0xD8,        // mov ds, ax
    0x31, 0xD2,        // xor dx, dx
    0xB9, 0xA0, 0x0F,  // mov cx, 4000
    0xB4, 0x3F,        // mov ah, 3Fh           read into B800:0000
    0xCD, 0x21,        // int 21h
    0x1F,              // pop ds
    0xB4, 0x3E,        // mov ah, 3Eh           close
    0xCD, 0x21,        // int 21h
    0xB4, 0x01,        // mov ah, 1
    0xB9, 0x00, 0x20,  // mov cx, 2000h         cursor hidden
    0xCD, 0x10,        // int 10h
    0xB4, 0x00,        // mov ah, 0
    0xCD, 0x16,        // int 16h               wait for a key
    0xCD, 0x20,        // end: int 20h
    'T', 'I', 'T', 'L', 'E', '.', 'B', 'I', 'N', 0,  // name
};

}  // namespace dos_screen::screen_file_program
