// Writes the band-limited step table as C++ source on standard output; the
// build runs it once, so the player starts without computing it.
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/sound/band_limited_step.hpp"

namespace sound {
namespace {

using Table = BandLimitedStep;

// The filter reaches this many samples to each side of the step.
constexpr int HALF_WIDTH = Table::LEAD + 1;
// -6 dB at 20 kHz; with 30 samples of width and this window the stopband
// (80 dB down) begins near 24 kHz, so nothing folds back from above the
// output's Nyquist frequency: not the PWM carrier, not its harmonics.
constexpr double CUTOFF = 20000.0 / 48000.0;  // cycles per output sample
constexpr double KAISER_BETA = 8.0;
// Simpson's rule on four pieces of each 1/PHASES of a sample.
constexpr int PIECES = 4;

double bessel_i0(double x) {
    double sum = 1;
    double term = 1;
    for (int k = 1; term > 1e-15 * sum; ++k) {
        const double f = x / (2.0 * k);
        term *= f * f;
        sum += term;
    }
    return sum;
}

// The filter's impulse response, x in output samples from the step.
double impulse(double x) {
    const double r = x / HALF_WIDTH;
    if (r <= -1 || r >= 1) return 0;
    const double sinc = x == 0 ? 2 * CUTOFF : std::sin(2 * std::numbers::pi * CUTOFF * x) / (std::numbers::pi * x);
    return sinc * bessel_i0(KAISER_BETA * std::sqrt(1 - r * r)) / bessel_i0(KAISER_BETA);
}

Table build() {
    constexpr int P = Table::PHASES;
    constexpr int SPAN = 2 * HALF_WIDTH * P;  // grid steps of 1/P over the filter's width
    // The step response on the grid, from 0 before the filter's reach to 1 after it.
    std::vector<double> response(SPAN + 1);
    for (int i = 0; i < SPAN; ++i) {
        const double a = -HALF_WIDTH + static_cast<double>(i) / P;
        const double h = 1.0 / (P * PIECES);
        double part = impulse(a) + impulse(a + PIECES * h);
        for (int j = 1; j < PIECES; ++j) part += (j % 2 == 1 ? 4 : 2) * impulse(a + j * h);
        response[i + 1] = response[i] + part * h / 3;
    }
    const double total = response[SPAN];
    // Rounded on the grid; a row's entries are differences of neighbours, so
    // they add up to exactly LINE_HIGH.
    auto level = [&](int grid) -> std::int32_t {
        if (grid <= 0) return 0;
        if (grid >= SPAN) return LINE_HIGH;
        return static_cast<std::int32_t>(std::lround(LINE_HIGH * response[grid] / total));
    };
    Table table{};
    for (int p = 0; p < P; ++p) {
        for (int k = 0; k < Table::TAPS; ++k) {
            // Sample k of the row lies k - LEAD samples after the step's sample,
            // and the step lies p / P of a sample after that sample.
            const int grid = (k - Table::LEAD + HALF_WIDTH) * P - p;
            table.rows[p][k] = static_cast<std::int16_t>(level(grid) - level(grid - P));
        }
    }
    return table;
}

}  // namespace
}  // namespace sound

int main() {
    const auto table = std::make_unique<sound::Table>(sound::build());
    std::printf("// Made by make_step_table at build time.\n");
    std::printf("#include \"platform/sound/band_limited_step.hpp\"\n\n");
    std::printf("namespace sound {\n\nalignas(64) constinit const BandLimitedStep BAND_LIMITED_STEP{{{\n");
    for (const auto& row : table->rows) {
        std::printf("    {{");
        for (std::size_t k = 0; k < row.size(); ++k) std::printf("%s%d", k == 0 ? "" : ", ", row[k]);
        std::printf("}},\n");
    }
    std::printf("}}};\n\nconst BandLimitedStep& band_limited_step() { return BAND_LIMITED_STEP; }\n\n}  // namespace sound\n");
    return std::ferror(stdout) != 0 ? 1 : 0;
}
