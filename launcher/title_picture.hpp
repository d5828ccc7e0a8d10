#pragma once
// The title picture: one whole 80 x 25 screen, 2000 cells in row order, each
// a character byte and an attribute byte, as video memory holds them. Made
// at build time from launcher/title_picture.txt.
#include <array>
#include <cstddef>
#include <cstdint>

namespace launcher {

inline constexpr std::size_t TITLE_PICTURE_SIZE = 4000;

extern const std::array<std::uint8_t, TITLE_PICTURE_SIZE> TITLE_PICTURE;

}  // namespace launcher
