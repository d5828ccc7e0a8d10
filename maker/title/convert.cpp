// The picture to the screen (convert.hpp: convert_picture).
#include "maker/title/convert.hpp"

#include "maker/title/cell_choice.hpp"
#include "maker/title/cell_targets.hpp"
#include "maker/title/glyph_coverage.hpp"
#include "maker/title/picture_fit.hpp"
#include "maker/title/vga_view.hpp"

namespace maker::title {

namespace {

// The mean colour a choice shows over its cell.
LinearRgb shown_mean(const CellChoice& c) {
    const auto& pc = pc_colours_linear();
    const float lit = static_cast<float>(glyph_masks()[c.glyph].count()) / CELL_PIXELS;
    return mix(pc[c.foreground], pc[c.background], lit);
}

LinearRgb mean_of(const CellMeans& m) {
    LinearRgb s;
    for (const LinearRgb& c : m.far) {
        s.red += c.red / FAR_BLOCKS;
        s.green += c.green / FAR_BLOCKS;
        s.blue += c.blue / FAR_BLOCKS;
    }
    return s;
}

}  // namespace

Screen convert_picture(const Picture& picture, const ConvertOptions& options) {
    const RgbPlanes fitted = fit_picture(picture, options.fit, tone_table(options.brightness, options.contrast, options.gamma));
    const std::vector<CellMeans> means = cell_means(fitted);
    const CellChooser chooser(options);

    // With dithering, each cell's error in mean colour is carried to the
    // cells right and below (Floyd and Steinberg's weights).
    std::vector<LinearRgb> carried(means.size());
    Screen screen{};
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            const std::size_t i = static_cast<std::size_t>(row * SCREEN_COLUMNS + column);
            const CellChoice choice = chooser.choose(cell_target(means[i], carried[i]));
            screen[2 * i] = choice.glyph;
            screen[2 * i + 1] = choice.attribute();
            if (!options.dither) continue;
            const LinearRgb wanted = mean_of(means[i]), got = shown_mean(choice);
            const LinearRgb error{wanted.red + carried[i].red - got.red, wanted.green + carried[i].green - got.green,
                                  wanted.blue + carried[i].blue - got.blue};
            auto carry = [&](int dc, int dr, float weight) {
                const int c = column + dc, r = row + dr;
                if (c < 0 || c >= SCREEN_COLUMNS || r >= SCREEN_ROWS) return;
                LinearRgb& to = carried[static_cast<std::size_t>(r * SCREEN_COLUMNS + c)];
                to.red += weight * error.red;
                to.green += weight * error.green;
                to.blue += weight * error.blue;
            };
            carry(1, 0, 7.0f / 16);
            carry(-1, 1, 3.0f / 16);
            carry(0, 1, 5.0f / 16);
            carry(1, 1, 1.0f / 16);
        }
    }
    return screen;
}

}  // namespace maker::title
