#include "maker/clip/peak_reduction.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "maker/clip/fourier_transform.hpp"
#include "maker/clip/loudness_levelling.hpp"

namespace maker::clip {
namespace {

// The frames: about as long as the intelligibility measure's (25.6 ms),
// the nearest power of two in samples, overlapping by three quarters. The
// measure found 12 ms frames 0.2 dB less loud, 50 and 100 ms ones lower
// in crest factor but losing intelligibility in the signal itself (the
// phases within a longer frame smear its onsets), half overlap 0.003 of
// STOI worse.
constexpr double FRAME_SECONDS = 0.025;
constexpr std::size_t OVERLAP = 4;
// Where the signal is clipped in each round, as a share of full scale, and
// how many rounds: with the headroom below, the measure found 2.9 dB more
// loudness on the tuning set for 0.002 of STOI; lower thresholds and more
// rounds gain a few tenths of a dB more (20 rounds 0.4 dB), for more time.
constexpr double CLIP_LEVEL = 0.25;
constexpr int ROUNDS = 6;
// The lowered signal is set to this share of full scale: a voice whose
// peaks are lowered sounds near full swing for longer, and there the fed-back
// rounding error of the levels finds no room (they overload, the error is
// no longer shaped) and HALVE's samples run out of range. The measure found
// full scale itself 0.006 of STOI worse on the tuning set, 0.95 as good as
// 0.9 and 0.4 dB louder; a dense woman's voice held out wants less (at 0.8
// her STOI is 0.05 higher than at 0.9, her loudness 0.8 dB lower).
constexpr double HEADROOM = 0.95;
constexpr double TINY = 1e-12;

using Complex = std::complex<double>;

std::size_t frame_size_for(double rate_hz) {
    const double wanted = FRAME_SECONDS * rate_hz;
    std::size_t size = 2 * OVERLAP;
    while (static_cast<double>(size * 2) - wanted < wanted - static_cast<double>(size)) size *= 2;
    return size;
}

// `c` with magnitude `m`, its phase kept (none: phase 0).
Complex with_magnitude(Complex c, float m) {
    const double now = std::sqrt(std::norm(c));
    return now > TINY ? c * (static_cast<double>(m) / now) : Complex(m, 0.0);
}

// The short-time transform of a real signal, two frames at a time through
// one complex transform (the first frame's samples as the real part, the
// second's as the imaginary part): frame f starts at f * hop.
struct ShortTime {
    FourierTransform fourier;
    std::size_t size;
    std::size_t hop;
    std::vector<double> window;  // the square root of a periodic Hann window, both ways
    double overlap_gain;         // the sum of the squared windows over any sample

    explicit ShortTime(std::size_t frame) : fourier(frame), size(frame), hop(frame / OVERLAP), window(frame) {
        // The cosines the transform's own: the same in every home.
        for (std::size_t n = 0; n < frame; ++n) window[n] = std::sqrt(0.5 * (1.0 - fourier.root(n).real()));
        overlap_gain = static_cast<double>(OVERLAP) / 2.0;
    }

    std::size_t frames(std::size_t length) const { return (length - size) / hop + 1; }

    // The spectra (bins 0 to size / 2) of frames f and g of `signal`; g
    // past the last frame for none (b then zero).
    void analyse(const std::vector<double>& signal, std::size_t f, std::size_t g, std::vector<Complex>& z, std::span<Complex> a,
                 std::span<Complex> b) const {
        const bool pair = g < frames(signal.size());
        for (std::size_t n = 0; n < size; ++n) {
            z[n] = Complex(signal[f * hop + n] * window[n], pair ? signal[g * hop + n] * window[n] : 0.0);
        }
        fourier.forward(z);
        // Z[k] = A[k] + i B[k], A and B each the transform of a real frame.
        for (std::size_t k = 0; k <= size / 2; ++k) {
            const Complex p = z[k];
            const Complex q = std::conj(z[(size - k) % size]);
            const Complex d = p - q;
            a[k] = 0.5 * (p + q);
            b[k] = Complex(0.5 * d.imag(), -0.5 * d.real());
        }
    }

    // The two frames whose spectra are a and b, as z's real and imaginary parts.
    void synthesise(std::span<const Complex> a, std::span<const Complex> b, std::vector<Complex>& z) const {
        // A + i B, written out (std::complex's product checks for infinities and NaNs).
        for (std::size_t k = 0; k <= size / 2; ++k) {
            z[k] = Complex(a[k].real() - b[k].imag(), a[k].imag() + b[k].real());
            if (k > 0 && k < size / 2) z[size - k] = Complex(a[k].real() + b[k].imag(), b[k].real() - a[k].imag());
        }
        fourier.inverse(z);
    }

    // What frame f's resynthesis (z's real or imaginary part), windowed,
    // changes against the windowed share of `signal` it replaces.
    void add_change(const std::vector<double>& signal, std::size_t f, const std::vector<Complex>& z, bool imaginary,
                    std::vector<double>& change) const {
        const std::size_t first = f * hop;
        for (std::size_t n = 0; n < size; ++n) {
            const double made = imaginary ? z[n].imag() : z[n].real();
            change[first + n] += window[n] * (made - window[n] * signal[first + n]);
        }
    }
};

}  // namespace

void reduce_peaks(std::span<float> samples, double rate_hz) {
    if (samples.empty()) return;
    const ShortTime st(frame_size_for(rate_hz));
    const std::size_t size = st.size;
    const std::size_t bins = size / 2 + 1;
    // The signal padded by a frame each side, so that every sample of it
    // lies under as many frames as any other.
    const std::size_t length = samples.size() + 2 * size;
    std::vector<double> x(length, 0.0);
    std::copy(samples.begin(), samples.end(), x.begin() + static_cast<std::ptrdiff_t>(size));
    std::vector<double> y = x;
    const std::size_t frames = st.frames(length);
    // The original magnitudes, taken for a frame when it is first clipped.
    std::vector<float> magnitude(frames * bins);
    std::vector<char> measured(frames, 0);
    std::vector<char> clipped(frames);
    std::vector<std::size_t> active, unmeasured;
    std::vector<Complex> z(size), a(bins), b(bins);
    std::vector<double> change(length);
    for (int round = 0; round < ROUNDS; ++round) {
        // Clipped; only the frames that hold a clipped sample are restored
        // (elsewhere restoring would give back what is there, or nearly).
        std::fill(clipped.begin(), clipped.end(), 0);
        for (std::size_t n = size; n < size + samples.size(); ++n) {
            if (std::abs(y[n]) <= CLIP_LEVEL) continue;
            y[n] = std::clamp(y[n], -CLIP_LEVEL, CLIP_LEVEL);
            const std::size_t last = std::min(frames - 1, n / st.hop);
            for (std::size_t f = (n - size) / st.hop + 1; f <= last; ++f) clipped[f] = 1;
        }
        active.clear();
        unmeasured.clear();
        for (std::size_t f = 0; f < frames; ++f) {
            if (!clipped[f]) continue;
            active.push_back(f);
            if (!measured[f]) unmeasured.push_back(f);
        }
        if (active.empty()) break;
        for (std::size_t i = 0; i < unmeasured.size(); i += 2) {
            const std::size_t f = unmeasured[i];
            const std::size_t g = i + 1 < unmeasured.size() ? unmeasured[i + 1] : frames;
            st.analyse(x, f, g, z, a, b);
            for (std::size_t k = 0; k < bins; ++k) {
                magnitude[f * bins + k] = static_cast<float>(std::sqrt(std::norm(a[k])));
                if (g < frames) magnitude[g * bins + k] = static_cast<float>(std::sqrt(std::norm(b[k])));
            }
            measured[f] = 1;
            if (g < frames) measured[g] = 1;
        }
        // Each clipped frame resynthesised with its original magnitudes and
        // the clipped signal's phases, in place of what it held.
        std::fill(change.begin(), change.end(), 0.0);
        for (std::size_t i = 0; i < active.size(); i += 2) {
            const std::size_t f = active[i];
            const std::size_t g = i + 1 < active.size() ? active[i + 1] : frames;
            st.analyse(y, f, g, z, a, b);
            for (std::size_t k = 0; k < bins; ++k) {
                a[k] = with_magnitude(a[k], magnitude[f * bins + k]);
                b[k] = g < frames ? with_magnitude(b[k], magnitude[g * bins + k]) : Complex(0.0, 0.0);
            }
            st.synthesise(a, b, z);
            st.add_change(y, f, z, false, change);
            if (g < frames) st.add_change(y, g, z, true, change);
        }
        for (std::size_t n = 0; n < length; ++n) y[n] += change[n] / st.overlap_gain;
    }
    for (std::size_t n = 0; n < samples.size(); ++n) samples[n] = static_cast<float>(y[n + size]);
    scale_to_full(samples);
    for (float& v : samples) v = static_cast<float>(v * HEADROOM);
}

}  // namespace maker::clip
