#include "maker/clip/stoi.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <span>
#include <vector>

#include "maker/clip/fourier_transform.hpp"

namespace maker::clip {
namespace {

constexpr int FRAME = 256;      // samples a frame, 25.6 ms
constexpr int HOP = FRAME / 2;  // half overlap
constexpr int FFT_SIZE = 512;
constexpr int BINS = FFT_SIZE / 2 + 1;
constexpr int BANDS = 15;
constexpr double LOWEST_CENTRE_HZ = 150.0;
constexpr int SEGMENT = 30;                  // frames, 384 ms
constexpr double LOWEST_SDR_DB = -15.0;      // STOI's clipping bound
constexpr double SPEECH_RANGE_DB = 40.0;     // frames further under the loudest are silent
constexpr double EPSILON = 1e-20;

using Frame = std::array<double, FRAME>;

// The reference's window: Hann without its zero ends.
const Frame& window() {
    static const Frame w = [] {
        Frame f{};
        for (int n = 0; n < FRAME; ++n) f[n] = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * (n + 1) / (FRAME + 1)));
        return f;
    }();
    return w;
}

// Frame starts as the reference takes them: every HOP while a whole frame
// and one sample more fit.
int frame_count(std::size_t length) {
    if (length <= static_cast<std::size_t>(FRAME)) return 0;
    return static_cast<int>((length - FRAME - 1) / HOP) + 1;
}

// Band j covers bins [low[j], high[j]): each edge at the bin nearest to
// it, the bands a third of an octave wide.
struct BandEdges {
    std::array<int, BANDS> low{};
    std::array<int, BANDS> high{};
};

int nearest_bin(double hz) {
    int best = 0;
    for (int k = 1; k < BINS; ++k) {
        if (std::abs(k * STOI_RATE_HZ / FFT_SIZE - hz) < std::abs(best * STOI_RATE_HZ / FFT_SIZE - hz)) best = k;
    }
    return best;
}

const BandEdges& band_edges() {
    static const BandEdges edges = [] {
        BandEdges e;
        for (int j = 0; j < BANDS; ++j) {
            e.low[j] = nearest_bin(LOWEST_CENTRE_HZ * std::pow(2.0, (2.0 * j - 1.0) / 6.0));
            e.high[j] = nearest_bin(LOWEST_CENTRE_HZ * std::pow(2.0, (2.0 * j + 1.0) / 6.0));
        }
        return e;
    }();
    return edges;
}

// Both signals with the clean signal's silent frames left out: the frames
// kept, windowed, overlapped and added one after another.
void remove_silent_frames(std::span<const float> x, std::span<const float> y, std::vector<double>& xs, std::vector<double>& ys) {
    const int frames = frame_count(x.size());
    std::vector<double> energy_db(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        double sum = 0.0;
        for (int n = 0; n < FRAME; ++n) {
            const double v = x[static_cast<std::size_t>(f * HOP + n)] * window()[n];
            sum += v * v;
        }
        energy_db[f] = 20.0 * std::log10(std::sqrt(sum / FRAME) + EPSILON);
    }
    const double loudest = frames > 0 ? *std::max_element(energy_db.begin(), energy_db.end()) : 0.0;
    int kept = 0;
    xs.assign(x.size(), 0.0);
    ys.assign(x.size(), 0.0);
    for (int f = 0; f < frames; ++f) {
        if (energy_db[f] - loudest + SPEECH_RANGE_DB <= 0.0) continue;
        for (int n = 0; n < FRAME; ++n) {
            const auto from = static_cast<std::size_t>(f * HOP + n);
            const auto to = static_cast<std::size_t>(kept * HOP + n);
            xs[to] += x[from] * window()[n];
            ys[to] += y[from] * window()[n];
        }
        ++kept;
    }
    const std::size_t length = kept == 0 ? 0 : static_cast<std::size_t>((kept - 1) * HOP + FRAME);
    xs.resize(length);
    ys.resize(length);
}

// The one-third-octave envelopes: [frame][band].
using Envelopes = std::vector<std::array<double, BANDS>>;

// Each signal has transforms of its own (not the clean frame and the
// processed one through one complex transform), so a silent frame gives
// exact zeros, which STOI's scaling of a band would otherwise blow up.
Envelopes band_envelopes(const std::vector<double>& signal) {
    const int frames = frame_count(signal.size());
    Envelopes out(static_cast<std::size_t>(frames));
    static const RealFourierTransform fourier(FFT_SIZE);
    std::array<std::complex<double>, FFT_SIZE / 2> s;
    Frame windowed;
    for (int f = 0; f < frames; ++f) {
        for (int n = 0; n < FRAME; ++n) windowed[n] = signal[static_cast<std::size_t>(f * HOP + n)] * window()[n];
        fourier.forward(windowed, s);
        for (int j = 0; j < BANDS; ++j) {
            double power = 0.0;
            for (int k = band_edges().low[j]; k < band_edges().high[j]; ++k) power += std::norm(s[k]);
            out[f][j] = std::sqrt(power);
        }
    }
    return out;
}

double correlation(std::span<const double> a, std::span<const double> b) {
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / a.size();
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / b.size();
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / (std::sqrt(aa * bb) + EPSILON);
}

// ESTOI's normalisation of one segment: each band's envelope to zero mean
// and unit norm, then each frame's spectrum likewise. [frame][band].
void normalise_rows_then_columns(std::array<std::array<double, BANDS>, SEGMENT>& seg) {
    for (int j = 0; j < BANDS; ++j) {
        double mean = 0.0;
        for (int n = 0; n < SEGMENT; ++n) mean += seg[n][j];
        mean /= SEGMENT;
        double norm = 0.0;
        for (int n = 0; n < SEGMENT; ++n) norm += (seg[n][j] - mean) * (seg[n][j] - mean);
        norm = std::sqrt(norm) + EPSILON;
        for (int n = 0; n < SEGMENT; ++n) seg[n][j] = (seg[n][j] - mean) / norm;
    }
    for (int n = 0; n < SEGMENT; ++n) {
        double mean = 0.0;
        for (int j = 0; j < BANDS; ++j) mean += seg[n][j];
        mean /= BANDS;
        double norm = 0.0;
        for (int j = 0; j < BANDS; ++j) norm += (seg[n][j] - mean) * (seg[n][j] - mean);
        norm = std::sqrt(norm) + EPSILON;
        for (int j = 0; j < BANDS; ++j) seg[n][j] = (seg[n][j] - mean) / norm;
    }
}

}  // namespace

Intelligibility intelligibility(std::span<const float> clean, std::span<const float> processed) {
    const std::size_t length = std::min(clean.size(), processed.size());
    std::vector<double> xs, ys;
    remove_silent_frames(clean.first(length), processed.first(length), xs, ys);
    const Envelopes X = band_envelopes(xs);
    const Envelopes Y = band_envelopes(ys);
    const int frames = static_cast<int>(X.size());
    if (frames < SEGMENT) return {};
    const double clip_factor = 1.0 + std::pow(10.0, -LOWEST_SDR_DB / 20.0);
    double stoi_sum = 0.0;
    double estoi_sum = 0.0;
    const int segments = frames - SEGMENT + 1;
    std::array<double, SEGMENT> x{}, y{};
    std::array<std::array<double, BANDS>, SEGMENT> xe{}, ye{};
    for (int m = 0; m < segments; ++m) {
        for (int j = 0; j < BANDS; ++j) {
            double xx = 0.0, yy = 0.0;
            for (int n = 0; n < SEGMENT; ++n) {
                x[n] = X[m + n][j];
                y[n] = Y[m + n][j];
                xx += x[n] * x[n];
                yy += y[n] * y[n];
            }
            const double alpha = std::sqrt(xx / (yy + EPSILON));
            for (int n = 0; n < SEGMENT; ++n) y[n] = std::min(alpha * y[n], x[n] * clip_factor);
            stoi_sum += correlation(x, y);
        }
        for (int n = 0; n < SEGMENT; ++n) {
            xe[n] = X[m + n];
            ye[n] = Y[m + n];
        }
        normalise_rows_then_columns(xe);
        normalise_rows_then_columns(ye);
        double d = 0.0;
        for (int n = 0; n < SEGMENT; ++n) {
            for (int j = 0; j < BANDS; ++j) d += xe[n][j] * ye[n][j];
        }
        estoi_sum += d / SEGMENT;
    }
    return {stoi_sum / (static_cast<double>(segments) * BANDS), estoi_sum / segments};
}

}  // namespace maker::clip
