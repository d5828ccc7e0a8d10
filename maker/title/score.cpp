// The measure of a screen against its picture (convert.hpp: score_screen).
#include <cstddef>
#include <cstdio>

#include "maker/title/ciede2000.hpp"
#include "maker/title/convert.hpp"
#include "maker/title/filters.hpp"
#include "maker/title/picture_fit.hpp"
#include "maker/title/ssim.hpp"
#include "maker/title/vga_view.hpp"

namespace maker::title {

namespace {

constexpr int FAR_W = 160, FAR_H = 100;
// Blurs of half a cell (far) and a quarter cell (near), as wide down the
// display as across it: a pixel is PIXEL_ASPECT times as tall as wide.
constexpr double FAR_SIGMA = 4.5, NEAR_SIGMA = 2.25;

RgbPlanes blurred(const RgbPlanes& picture, double sigma) {
    RgbPlanes out;
    out.red = gaussian_blur(picture.red, sigma, sigma / PIXEL_ASPECT);
    out.green = gaussian_blur(picture.green, sigma, sigma / PIXEL_ASPECT);
    out.blue = gaussian_blur(picture.blue, sigma, sigma / PIXEL_ASPECT);
    return out;
}

RgbPlanes resized(const RgbPlanes& picture, int width, int height) {
    RgbPlanes out;
    out.red = area_resize(picture.red, width, height);
    out.green = area_resize(picture.green, width, height);
    out.blue = area_resize(picture.blue, width, height);
    return out;
}

LinearRgb colour_at(const RgbPlanes& p, std::size_t i) { return {p.red.values[i], p.green.values[i], p.blue.values[i]}; }

Plane lightness(const RgbPlanes& picture) {
    Plane out(picture.width(), picture.height());
    for (std::size_t i = 0; i < out.values.size(); ++i) out.values[i] = lightness_of(colour_at(picture, i));
    return out;
}

}  // namespace

std::string score_words(const Score& score) {
    char text[96];
    std::snprintf(text, sizeof text, "far SSIM %.3f, far dE2000 %.2f, near SSIM %.3f", score.far_ssim, score.far_delta_e, score.near_ssim);
    return text;
}

Score score_screen(const Picture& picture, const Screen& screen) {
    constexpr double LIGHTNESS_RANGE = 100.0;
    const RgbPlanes source = fit_picture(picture, Fit::fill, tone_table(0.0, 1.0, 1.0));
    const RgbPlanes shown = vga_view(screen);

    Score score;
    const RgbPlanes source_far = resized(blurred(source, FAR_SIGMA), FAR_W, FAR_H);
    const RgbPlanes shown_far = resized(blurred(shown, FAR_SIGMA), FAR_W, FAR_H);
    score.far_ssim = ssim(lightness(source_far), lightness(shown_far), LIGHTNESS_RANGE);
    double delta_e = 0.0;
    const std::size_t far_pixels = static_cast<std::size_t>(FAR_W * FAR_H);
    for (std::size_t i = 0; i < far_pixels; ++i) delta_e += ciede2000(lab_of(colour_at(source_far, i)), lab_of(colour_at(shown_far, i)));
    score.far_delta_e = delta_e / static_cast<double>(far_pixels);
    score.near_ssim = ssim(lightness(blurred(source, NEAR_SIGMA)), lightness(blurred(shown, NEAR_SIGMA)), LIGHTNESS_RANGE);
    return score;
}

}  // namespace maker::title
