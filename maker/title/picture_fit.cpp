#include "maker/title/picture_fit.hpp"

#include <algorithm>
#include <cmath>

#include "maker/maths/maths.hpp"
#include "maker/title/colour_space.hpp"
#include "maker/title/filters.hpp"
#include "maker/title/vga_view.hpp"

namespace maker::title {

std::array<float, 256> tone_table(double brightness, double contrast, double gamma) {
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) {
        double v = (i / 255.0 - 0.5) * contrast + 0.5 + brightness;
        v = maths::pow(std::clamp(v, 0.0, 1.0), 1.0 / gamma);
        table[static_cast<std::size_t>(i)] = static_cast<float>(srgb_to_linear(v));
    }
    return table;
}

RgbPlanes fit_picture(const Picture& picture, Fit fit, const std::array<float, 256>& tone) {
    RgbPlanes out(VIEW_W, VIEW_H);
    // A picture without pixels, or with fewer bytes than its size says, is
    // shown as black rather than read beyond its end.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() / 3 / static_cast<std::size_t>(picture.width) < static_cast<std::size_t>(picture.height)) {
        return out;
    }
    constexpr double SCREEN_ASPECT = 4.0 / 3.0;
    const double aspect = static_cast<double>(picture.width) / picture.height;
    double src_x = 0, src_y = 0, src_w = picture.width, src_h = picture.height;
    int dst_x = 0, dst_y = 0, dst_w = VIEW_W, dst_h = VIEW_H;
    if (fit == Fit::fill) {
        if (aspect > SCREEN_ASPECT) {
            src_w = picture.height * SCREEN_ASPECT;
            src_x = (picture.width - src_w) / 2;
        } else {
            src_h = picture.width / SCREEN_ASPECT;
            src_y = (picture.height - src_h) / 2;
        }
    } else if (fit == Fit::fit) {
        if (aspect > SCREEN_ASPECT) {
            dst_h = std::max(1, static_cast<int>(std::lround(VIEW_H * SCREEN_ASPECT / aspect)));
            dst_y = (VIEW_H - dst_h) / 2;
        } else {
            dst_w = std::max(1, static_cast<int>(std::lround(VIEW_W * aspect / SCREEN_ASPECT)));
            dst_x = (VIEW_W - dst_w) / 2;
        }
    }
    const AreaWeights across = area_weights(src_x, src_w, picture.width, dst_w);
    const AreaWeights down = area_weights(src_y, src_h, picture.height, dst_h);

    // Across first, on the rows the picture's part uses, then down.
    const int first_row = down.taps.front().first;
    const int last_row = down.taps.back().first + static_cast<int>(down.taps.back().weights.size());
    RgbPlanes rows(dst_w, last_row - first_row);
    for (int y = first_row; y < last_row; ++y) {
        const std::uint8_t* line = picture.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) * 3;
        for (int x = 0; x < dst_w; ++x) {
            const AreaWeights::Tap& tap = across.taps[static_cast<std::size_t>(x)];
            const std::uint8_t* p = line + static_cast<std::size_t>(tap.first) * 3;
            float r = 0, g = 0, b = 0;
            for (float w : tap.weights) {
                r += w * tone[p[0]];
                g += w * tone[p[1]];
                b += w * tone[p[2]];
                p += 3;
            }
            rows.red.at(x, y - first_row) = r;
            rows.green.at(x, y - first_row) = g;
            rows.blue.at(x, y - first_row) = b;
        }
    }
    for (int y = 0; y < dst_h; ++y) {
        const AreaWeights::Tap& tap = down.taps[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < tap.weights.size(); ++k) {
            const int from = tap.first + static_cast<int>(k) - first_row;
            const float w = tap.weights[k];
            for (int x = 0; x < dst_w; ++x) {
                out.red.at(dst_x + x, dst_y + y) += w * rows.red.at(x, from);
                out.green.at(dst_x + x, dst_y + y) += w * rows.green.at(x, from);
                out.blue.at(dst_x + x, dst_y + y) += w * rows.blue.at(x, from);
            }
        }
    }
    return out;
}

}  // namespace maker::title
