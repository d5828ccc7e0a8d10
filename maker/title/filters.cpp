#include "maker/title/filters.hpp"

#include <algorithm>
#include <cmath>

#include "maker/maths/maths.hpp"

namespace maker::title {

namespace {

std::vector<float> gaussian_kernel(double sigma) {
    const int radius = std::max(1, static_cast<int>(std::ceil(3.0 * sigma)));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = maths::exp(-0.5 * i * i / (sigma * sigma));
        kernel[static_cast<std::size_t>(i + radius)] = static_cast<float>(w);
        sum += w;
    }
    for (float& w : kernel) w = static_cast<float>(w / sum);
    return kernel;
}

}  // namespace

Plane gaussian_blur(const Plane& plane, double sigma_x, double sigma_y) {
    const int w = plane.width, h = plane.height;
    const std::vector<float> kx = gaussian_kernel(sigma_x), ky = gaussian_kernel(sigma_y);
    const int rx = static_cast<int>(kx.size() / 2), ry = static_cast<int>(ky.size() / 2);
    Plane across(w, h), out(w, h);
    std::vector<float> padded(static_cast<std::size_t>(w + 2 * rx));
    for (int y = 0; y < h; ++y) {
        for (int x = -rx; x < w + rx; ++x) padded[static_cast<std::size_t>(x + rx)] = plane.at(std::clamp(x, 0, w - 1), y);
        for (int x = 0; x < w; ++x) {
            float s = 0.0f;
            for (std::size_t k = 0; k < kx.size(); ++k) s += kx[k] * padded[static_cast<std::size_t>(x) + k];
            across.at(x, y) = s;
        }
    }
    for (int y = 0; y < h; ++y) {
        float* row = &out.at(0, y);
        for (int k = -ry; k <= ry; ++k) {
            const float weight = ky[static_cast<std::size_t>(k + ry)];
            const float* from = &across.at(0, std::clamp(y + k, 0, h - 1));
            for (int x = 0; x < w; ++x) row[x] += weight * from[x];
        }
    }
    return out;
}

AreaWeights area_weights(double first, double length, int from, int to) {
    AreaWeights result;
    result.taps.resize(static_cast<std::size_t>(to));
    const double step = length / to;
    for (int i = 0; i < to; ++i) {
        const double x0 = first + i * step, x1 = x0 + step;
        const int a = std::clamp(static_cast<int>(std::floor(x0)), 0, from - 1);
        const int b = std::clamp(static_cast<int>(std::ceil(x1)), a + 1, from);
        AreaWeights::Tap& tap = result.taps[static_cast<std::size_t>(i)];
        tap.first = a;
        double sum = 0.0;
        for (int j = a; j < b; ++j) {
            const double overlap = std::max(0.0, std::min(x1, j + 1.0) - std::max(x0, static_cast<double>(j)));
            tap.weights.push_back(static_cast<float>(overlap));
            sum += overlap;
        }
        if (sum <= 0.0) {
            tap.weights.assign(1, 1.0f);
        } else {
            for (float& wgt : tap.weights) wgt = static_cast<float>(wgt / sum);
        }
    }
    return result;
}

Plane area_resize(const Plane& plane, int width, int height) {
    const AreaWeights across = area_weights(0.0, plane.width, plane.width, width);
    const AreaWeights down = area_weights(0.0, plane.height, plane.height, height);
    Plane rows(width, plane.height), out(width, height);
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const AreaWeights::Tap& tap = across.taps[static_cast<std::size_t>(x)];
            float s = 0.0f;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) s += tap.weights[k] * plane.at(tap.first + static_cast<int>(k), y);
            rows.at(x, y) = s;
        }
    }
    for (int y = 0; y < height; ++y) {
        const AreaWeights::Tap& tap = down.taps[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < tap.weights.size(); ++k) {
            const float* from = &rows.at(0, tap.first + static_cast<int>(k));
            for (int x = 0; x < width; ++x) out.at(x, y) += tap.weights[k] * from[x];
        }
    }
    return out;
}

}  // namespace maker::title
