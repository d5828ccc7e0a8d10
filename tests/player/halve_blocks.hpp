#pragma once
// A table of sample blocks for VOC_PC.HALVE, made by formula so that the
// DOS build (which has no files to hand and no heap) and the Linux tests
// make the same bytes: equal samples that climb the gain to its top, full
// swings that clip every value and carry far, edges, tones, loud and quiet
// noise, bursts that move the gain down and up, and the shortest lengths.
#include <array>
#include <cstddef>
#include <cstdint>

namespace halve_blocks {

enum class Shape : std::uint8_t {
    level,     // every sample 128 + amplitude
    square,    // 128 - amplitude and 128 + amplitude, `period` samples each
    triangle,  // between 128 - amplitude and 128 + amplitude over `period` samples
    noise,     // pseudo-random around 128, at most `amplitude` away
    bursts,    // noise, `period` samples loud, then as long at an eighth of it
};

struct Block {
    const char* name;
    std::int16_t rate;
    std::int16_t length;
    Shape shape;
    std::uint8_t amplitude;  // 0 to 127
    std::uint16_t period;
};

inline constexpr std::array<Block, 13> BLOCKS{{
    {"level, rate 3906", 3906, 20000, Shape::level, 0, 1},
    {"full swing every sample", 8000, 20000, Shape::square, 127, 1},
    {"full swing every 50 samples", 11025, 20000, Shape::square, 127, 50},
    {"triangle", 8000, 20000, Shape::triangle, 40, 37},
    {"loud noise, rate 22050", 22050, 20000, Shape::noise, 127, 1},
    {"quiet noise, rate 32767", 32767, 20000, Shape::noise, 6, 1},
    {"bursts", 8000, 20000, Shape::bursts, 120, 3000},
    {"odd length", 3906, 4999, Shape::bursts, 100, 700},
    {"no sample", 8000, 0, Shape::noise, 127, 1},
    {"one sample", 8000, 1, Shape::noise, 127, 1},
    {"two samples", 8000, 2, Shape::noise, 127, 1},
    {"three samples", 8000, 3, Shape::square, 127, 1},
    {"four samples", 8000, 4, Shape::square, 127, 1},
}};

// Sample k (from 0) of a block.
constexpr std::uint8_t sample(const Block& b, std::size_t k) {
    const int amplitude = b.amplitude;
    const auto random = [](std::size_t n) {
        std::uint32_t x = static_cast<std::uint32_t>(n) * 2654435761u + 12345u;
        x ^= x >> 15;
        return static_cast<int>(x >> 8 & 0xFF) - 128;
    };
    int v = 128;
    switch (b.shape) {
        case Shape::level:
            v = 128 + amplitude;
            break;
        case Shape::square:
            v = (k / b.period) % 2 == 0 ? 128 - amplitude : 128 + amplitude;
            break;
        case Shape::triangle: {
            const int phase = static_cast<int>(k % b.period);
            const int p = b.period;
            v = 2 * phase < p ? 128 - amplitude + 4 * amplitude * phase / p : 128 + 3 * amplitude - 4 * amplitude * phase / p;
            break;
        }
        case Shape::noise:
            v = 128 + random(k) * amplitude / 128;
            break;
        case Shape::bursts:
            v = 128 + random(k) * ((k / b.period) % 2 == 0 ? amplitude : amplitude / 8) / 128;
            break;
    }
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace halve_blocks
