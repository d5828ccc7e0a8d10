// Writes the band-limited step table as C++ source on standard output; the
// build runs it once, so the player starts without computing it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "platform/simulated_pc/band_limited_step.hpp"

namespace simulated_pc {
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

// The rows, as the table holds them.
using Rows = std::vector<std::array<std::int32_t, Table::TAPS>>;

Rows build() {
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
    Rows rows(P);
    for (int p = 0; p < P; ++p) {
        for (int k = 0; k < Table::TAPS; ++k) {
            // Sample k of the row lies k - LEAD samples after the step's sample,
            // and the step lies p / P of a sample after that sample.
            const int grid = (k - Table::LEAD + HALF_WIDTH) * P - p;
            rows[p][k] = level(grid) - level(grid - P);
        }
    }
    return rows;
}

// The most that the steps of any line add up to at one sample, where each
// step adds what `part` of its row says for the entry that meets the sample:
// the steps alternate, rising and falling, and taken in time order the ones
// that reach a sample meet it in entries k = TAPS - 1 down to 0, each at
// every phase. Steps from before their reach count as `settled_high` with
// the line high, 0 with it low.
std::int64_t most_at_a_sample(const std::vector<std::array<std::int64_t, Table::TAPS>>& part, std::int64_t settled_high) {
    std::int64_t high = settled_high;  // the most so far with the line high
    std::int64_t low = 0;              // the same with the line low
    for (int k = Table::TAPS - 1; k >= 0; --k) {
        for (const auto& row : part) {
            const std::int64_t rising = low + row[k];
            const std::int64_t falling = high - row[k];
            high = std::max(high, rising);
            low = std::max(low, falling);
        }
    }
    return std::max(high, low);
}

// The largest change from one sample to the next that the steps of any line
// add up to (the least is its negative: the line's complement): each step
// adds its row's entry, and one from long ago adds nothing more.
std::int64_t largest_change(const Rows& rows) {
    std::vector<std::array<std::int64_t, Table::TAPS>> entries(rows.size());
    for (std::size_t p = 0; p < rows.size(); ++p) std::copy(rows[p].begin(), rows[p].end(), entries[p].begin());
    return most_at_a_sample(entries, 0);
}

// The highest level the steps of any line add up to, from a line long low
// (0) or long high (LINE_HIGH): each step adds its share so far (the row's
// entries up to the sample). The lowest is LINE_HIGH less this: the line's
// complement.
std::int64_t highest_level(const Rows& rows) {
    std::vector<std::array<std::int64_t, Table::TAPS>> shares(rows.size());
    for (std::size_t p = 0; p < rows.size(); ++p) {
        std::int64_t sum = 0;
        for (int k = 0; k < Table::TAPS; ++k) shares[p][k] = sum += rows[p][k];
    }
    return most_at_a_sample(shares, LINE_HIGH);
}

}  // namespace
}  // namespace simulated_pc

int main() {
    using simulated_pc::Table;
    const simulated_pc::Rows rows = simulated_pc::build();
    // The sound keeps the changes still to be summed in 16 bits.
    const std::int64_t largest = simulated_pc::largest_change(rows);
    if (largest > 32767) {
        std::fprintf(stderr, "make_step_table: a change from one sample to the next can reach %lld, beyond 16 bits\n",
                     static_cast<long long>(largest));
        return 1;
    }
    // The sums of the changes are kept in 16 bits too.
    const std::int64_t highest = simulated_pc::highest_level(rows);
    const std::int64_t lowest = simulated_pc::LINE_HIGH - highest;
    if (highest > 32767 || lowest < -32768) {
        std::fprintf(stderr, "make_step_table: the level can reach %lld and %lld, beyond 16 bits\n", static_cast<long long>(lowest),
                     static_cast<long long>(highest));
        return 1;
    }
    std::printf("// Made by make_step_table at build time. The largest change from one\n");
    std::printf("// sample to the next, for any line: %lld; the level, for any line, from\n", static_cast<long long>(largest));
    std::printf("// %lld to %lld.\n", static_cast<long long>(lowest), static_cast<long long>(highest));
    std::printf("#include \"platform/simulated_pc/band_limited_step.hpp\"\n\n");
    std::printf("namespace simulated_pc {\n\nalignas(64) constinit const BandLimitedStep BAND_LIMITED_STEP{{\n");
    const auto zeros = [] {
        std::printf("   ");
        for (int k = 0; k < Table::SHIFTS; ++k) std::printf(" 0,");
        std::printf("\n");
    };
    for (const auto& row : rows) {
        zeros();
        std::printf("   ");
        for (const std::int32_t entry : row) std::printf(" %d,", static_cast<int>(entry));
        std::printf("\n");
        zeros();
    }
    std::printf("}};\n\nconst BandLimitedStep& band_limited_step() { return BAND_LIMITED_STEP; }\n\n}  // namespace simulated_pc\n");
    return std::ferror(stdout) != 0 ? 1 : 0;
}
