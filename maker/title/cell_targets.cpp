#include "maker/title/cell_targets.hpp"

#include <algorithm>

#include "maker/title/vga_view.hpp"

namespace maker::title {

namespace {

template <std::size_t N>
void block_means(const RgbPlanes& p, int x0, int y0, const CoverageGrid& grid, std::array<LinearRgb, N>& out) {
    const float scale = 1.0f / static_cast<float>(grid.pixels_per_block());
    for (int by = 0; by < grid.rows; ++by) {
        for (int bx = 0; bx < grid.columns; ++bx) {
            LinearRgb sum;
            for (int y = 0; y < grid.block_h; ++y) {
                for (int x = 0; x < grid.block_w; ++x) {
                    const int px = x0 + bx * grid.block_w + x, py = y0 + by * grid.block_h + y;
                    sum.red += p.red.at(px, py);
                    sum.green += p.green.at(px, py);
                    sum.blue += p.blue.at(px, py);
                }
            }
            out[static_cast<std::size_t>(by * grid.columns + bx)] = {sum.red * scale, sum.green * scale, sum.blue * scale};
        }
    }
}

LinearRgb shifted(const LinearRgb& c, const LinearRgb& d) {
    return {std::max(0.0f, c.red + d.red), std::max(0.0f, c.green + d.green), std::max(0.0f, c.blue + d.blue)};
}

}  // namespace

std::vector<CellMeans> cell_means(const RgbPlanes& picture) {
    std::vector<CellMeans> cells(static_cast<std::size_t>(SCREEN_COLUMNS * SCREEN_ROWS));
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            CellMeans& m = cells[static_cast<std::size_t>(row * SCREEN_COLUMNS + column)];
            block_means(picture, column * CELL_W, row * CELL_H, FAR_GRID, m.far);
            block_means(picture, column * CELL_W, row * CELL_H, NEAR_GRID, m.near);
        }
    }
    return cells;
}

CellTarget cell_target(const CellMeans& means, const LinearRgb& offset) {
    CellTarget t;
    for (std::size_t k = 0; k < means.far.size(); ++k) t.far[k] = lab_of(shifted(means.far[k], offset));
    for (std::size_t k = 0; k < means.near.size(); ++k) t.near[k] = lightness_of(shifted(means.near[k], offset));
    return t;
}

}  // namespace maker::title
