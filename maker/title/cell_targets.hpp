// The picture, fitted to the screen, as each cell's sub-block means in
// linear light: what the cell choice aims at.
#pragma once

#include <array>
#include <vector>

#include "maker/title/cell_choice.hpp"
#include "maker/title/plane.hpp"

namespace maker::title {

struct CellMeans {
    std::array<LinearRgb, FAR_BLOCKS> far{};
    std::array<LinearRgb, NEAR_BLOCKS> near{};
};

// Row by row, 80 × 25 cells.
std::vector<CellMeans> cell_means(const RgbPlanes& picture);

// The cell's target with `offset` added to every sub-block (the error that
// dithering carries over from the neighbours).
CellTarget cell_target(const CellMeans& means, const LinearRgb& offset = {});

}  // namespace maker::title
