// A text screen as the VGA shows it: 720 × 400 pixels in linear light.
#pragma once

#include <array>

#include "maker/title/colour_space.hpp"
#include "maker/title/convert.hpp"
#include "maker/title/plane.hpp"

namespace maker::title {

inline constexpr int VIEW_W = 720;
inline constexpr int VIEW_H = 400;
inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;
// The 720 × 400 picture fills a 4:3 monitor: a pixel is 1.35 times as tall
// as it is wide.
inline constexpr double PIXEL_ASPECT = (VIEW_W * 3.0) / (VIEW_H * 4.0);

// The PC's 16 colours in linear light.
const std::array<LinearRgb, 16>& pc_colours_linear();

// The background colour of an attribute: the blink bit, where the converter
// sets it, asks for a bright background, so the measure draws it so.
constexpr int background_colour(std::uint8_t attribute) { return (attribute >> 4) & 0x0F; }
constexpr int foreground_colour(std::uint8_t attribute) { return attribute & 0x0F; }

RgbPlanes vga_view(const Screen& screen);

}  // namespace maker::title
