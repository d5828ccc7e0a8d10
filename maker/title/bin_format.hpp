// The .bin screen: the cells as video memory holds them, 160 bytes a row of
// 80 (character, then attribute), with or without a SAUCE record after.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "maker/title/artist_screen.hpp"

namespace maker::title {

// The screen a .bin holds: whole rows of 80 cells, cut or padded to 25. A
// Refusal naming `name` when its bytes are not whole rows of 80 cells.
ArtistScreen read_bin(std::span<const std::uint8_t> bytes, const std::string& name);

// The 4000 bytes of the screen, as the launcher's title picture is.
std::vector<std::uint8_t> bin_bytes(const Screen& screen);

}  // namespace maker::title
