// The .ans screen read as DOS's ANSI.SYS and the scene's viewers draw it:
// code page 437 bytes (or UTF-8 whose symbols code page 437 has), ending at
// Ctrl-Z; cursor moves, erasing, SGR colours with bold as the bright
// foreground and blink as the attribute's top bit; 80 columns that wrap,
// or the width a SAUCE record gives. Unknown escape sequences are ignored,
// as ANSI.SYS does, and said once.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "maker/title/artist_screen.hpp"

namespace maker::title {

// The screen's first 25 rows, cut or padded with a warning. A Refusal
// naming `name` for a SAUCE width beyond 80 columns.
ArtistScreen read_ansi(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace maker::title
