// What the bench measures beside the converter: chafa and libcaca's img2txt
// run on the same picture, their ANSI output read back into a screen, and
// the limit of choosing each cell on its own.
#pragma once

#include <string>

#include "maker/title/convert.hpp"

namespace title_bench {

struct AnchorRun {
    maker::title::Screen screen{};
    double seconds = 0;
    std::string error;  // empty when it ran
};

// chafa at 80 × 25 in the PC's 16 foregrounds and 8 backgrounds, its
// preprocessing off, working its hardest, choosing colours in DIN99d, held
// to the symbols code page 437 has; on one thread.
AnchorRun run_chafa(const std::string& png_path);
AnchorRun run_img2txt(const std::string& png_path);

// Each cell the best of every glyph and colour pair, judged on the cell's
// sub-blocks from afar, neighbours not looked at.
maker::title::Screen per_cell_limit(const maker::title::Picture& picture);

// A terminal's ANSI output (UTF-8 or code page 437 bytes, SGR colours in the
// terminal's order, bold = bright foreground, blink = bright background,
// reverse video) as the cells it draws from the top left.
maker::title::Screen screen_of_ansi(const std::string& output, bool utf8);

}  // namespace title_bench
