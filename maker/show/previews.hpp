// What the user looks at and listens to before handing a show out: the
// title as a VGA shows it (720 x 400, the console font, the PC's colours),
// and the clip as the player sounds it through the `pc` speaker model.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "maker/host.hpp"
#include "maker/title/convert.hpp"

namespace maker::show {

// preview.png's bytes.
std::vector<std::uint8_t> title_preview(const title::Screen& title);

// preview.wav's bytes.
std::vector<std::uint8_t> clip_preview(const std::string& player, std::span<const std::uint8_t> clip, Host& host);

}  // namespace maker::show
