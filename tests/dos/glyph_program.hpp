#pragma once
// A tiny DOS program that shows every glyph and every colour, so that the
// screen reader learns them from DOSBox itself: characters 0 to 255 in
// white on black in the screen's first 256 cells, then a full block in
// each of the 16 colours. It hides the cursor and ends on a key.
#include <array>
#include <cstdint>

namespace dos_screen::glyph_program {

inline constexpr int GLYPH_CELLS = 0;    // the first cell of the glyphs
inline constexpr int COLOUR_CELLS = 256;  // the first cell of the colours

// 8086 code of a .COM program, loaded at offset 100h.
inline constexpr std::array<std::uint8_t, 44> CODE = {
    0xB8, 0x00, 0xB8,  // mov ax, B800h
    0x8E, 0xC0,        // mov es, ax
    0x31, 0xFF,        // xor di, di
    0x31, 0xC0,        // xor ax, ax
    0xB4, 0x0F,        // mov ah, 0Fh           white on black
    0xB9, 0x00, 0x01,  // mov cx, 256
    0xAB,              // glyphs: stosw
    0xFE, 0xC0,        //         inc al
    0xE2, 0xFB,        //         loop glyphs
    0xB0, 0xDB,        // mov al, DBh           full block
    0xB4, 0x00,        // mov ah, 0
    0xB9, 0x10, 0x00,  // mov cx, 16
    0xAB,              // colours: stosw
    0xFE, 0xC4,        //          inc ah
    0xE2, 0xFB,        //          loop colours
    0xB4, 0x01,        // mov ah, 1
    0xB9, 0x00, 0x20,  // mov cx, 2000h         cursor hidden
    0xCD, 0x10,        // int 10h
    0xB4, 0x00,        // mov ah, 0
    0xCD, 0x16,        // int 16h               wait for a key
    0xCD, 0x20,        // int 20h               end
};

}  // namespace dos_screen::glyph_program
