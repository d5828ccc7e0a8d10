// What --title and --clip name, as the show takes it: the title screen and
// the voice clip. The one place where the show command meets the title and
// clip makers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maker/host.hpp"
#include "maker/title/convert.hpp"

namespace maker::show {

// The title screen a file gives: an artist's screen (.bin, .ans) cell for
// cell, any picture the home decodes as kobalt-make title converts it, with
// its score ("PATH: far SSIM ..., ..."; empty for a screen kept as it is).
// A Refusal naming the file otherwise.
struct TitleScreen {
    title::Screen screen{};
    std::string score;
};
TitleScreen title_screen_of(const std::string& path, Host& host);

// The voice clip a file gives: a ready voice file (.voc) as it is, any
// other sound the home reads as kobalt-make clip prepares it. A Refusal
// naming the file otherwise.
std::vector<std::uint8_t> voice_clip_of(const std::string& path, Host& host);

}  // namespace maker::show
