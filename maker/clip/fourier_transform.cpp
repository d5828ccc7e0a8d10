#include "maker/clip/fourier_transform.hpp"

#include <bit>
#include <algorithm>
#include <cmath>
#include <utility>

namespace maker::clip {

FourierTransform::FourierTransform(std::size_t size) : size_(size) {
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) {
            swaps_.push_back(i);
            swaps_.push_back(j);
        }
    }
    // e^(-2 pi i k / size) for k < size / 2, from sums, products and square
    // roots alone, which every home rounds alike (their sines and cosines
    // may differ in the last bit, and the clip's samples must not): the
    // angle halved from pi down to 2 pi / size, its powers to a quarter
    // turn, the rest a quarter turn on (times -i).
    double c = -1.0;  // cos and sin of the angle, pi to start with
    double s = 0.0;
    for (std::size_t parts = 2; parts < size; parts <<= 1) {
        const double half_c = std::sqrt(0.5 * (1.0 + c));
        s = parts == 2 ? 1.0 : s / (2.0 * half_c);
        c = half_c;
    }
    roots_.assign(size / 2, std::complex<double>(1.0, 0.0));
    for (std::size_t k = 1; k < size / 2; ++k) {
        const std::complex<double> w = k < size / 4 ? roots_[k - 1] : roots_[k - size / 4];
        roots_[k] = k < size / 4 ? std::complex<double>(w.real() * c + w.imag() * s, w.imag() * c - w.real() * s)
                                 : std::complex<double>(w.imag(), -w.real());
    }
    // Each stage's factors in a row of their own, in the order it takes them.
    for (std::size_t half = 1; half < size; half <<= 1) {
        for (std::size_t k = 0; k < half; ++k) turning_.push_back(roots_[k * (size / 2 / half)]);
    }
}

std::complex<double> FourierTransform::root(std::size_t k) const {
    k %= size_;
    return k < size_ / 2 ? roots_[k] : -roots_[k - size_ / 2];
}

void FourierTransform::forward(std::span<std::complex<double>> x) const {
    for (std::size_t s = 0; s < swaps_.size(); s += 2) std::swap(x[swaps_[s]], x[swaps_[s + 1]]);
    // On the parts as plain numbers (a complex's layout is guaranteed to be
    // two doubles): std::complex's product checks for infinities and NaNs,
    // which would cost more than the transform itself.
    double* v = reinterpret_cast<double*>(x.data());
    const double* w = reinterpret_cast<const double*>(turning_.data());  // stage `half`'s row at half - 1
    std::size_t half = 1;
    if (std::countr_zero(size_) % 2 == 1) {
        // An odd count of stages: the first alone (its factor is 1).
        for (std::size_t k = 0; k < 2 * size_; k += 4) {
            const double br = v[k + 2];
            const double bi = v[k + 3];
            v[k + 2] = v[k] - br;
            v[k + 3] = v[k + 1] - bi;
            v[k] += br;
            v[k + 1] += bi;
        }
        half = 2;
    }
    // Two stages in one pass over the data (stages `half` and `2 half`):
    // the same products, half the passes.
    for (; half < size_; half *= 4) {
        const double* w1 = w + 2 * (half - 1);
        const double* w2 = w + 2 * (2 * half - 1);
        for (std::size_t start = 0; start < size_; start += 4 * half) {
            double* p0 = v + 2 * start;
            double* p1 = p0 + 2 * half;
            double* p2 = p1 + 2 * half;
            double* p3 = p2 + 2 * half;
            for (std::size_t k = 0; k < 2 * half; k += 2) {
                const double ar = w1[k], ai = w1[k + 1];
                const double cr = w2[k], ci = w2[k + 1];
                // Stage `half`: (p0, p1) and (p2, p3), each with the factor a.
                const double t1r = p1[k] * ar - p1[k + 1] * ai, t1i = p1[k] * ai + p1[k + 1] * ar;
                const double t3r = p3[k] * ar - p3[k + 1] * ai, t3i = p3[k] * ai + p3[k + 1] * ar;
                const double y0r = p0[k] + t1r, y0i = p0[k + 1] + t1i;
                const double y1r = p0[k] - t1r, y1i = p0[k + 1] - t1i;
                const double y2r = p2[k] + t3r, y2i = p2[k + 1] + t3i;
                const double y3r = p2[k] - t3r, y3i = p2[k + 1] - t3i;
                // Stage `2 half`: (y0, y2) with the factor c, (y1, y3) with -i c.
                const double u2r = y2r * cr - y2i * ci, u2i = y2r * ci + y2i * cr;
                const double u3r = y3r * ci + y3i * cr, u3i = y3i * ci - y3r * cr;
                p0[k] = y0r + u2r;
                p0[k + 1] = y0i + u2i;
                p2[k] = y0r - u2r;
                p2[k + 1] = y0i - u2i;
                p1[k] = y1r + u3r;
                p1[k + 1] = y1i + u3i;
                p3[k] = y1r - u3r;
                p3[k + 1] = y1i - u3i;
            }
        }
    }
}

void FourierTransform::inverse(std::span<std::complex<double>> x) const {
    // The inverse is the conjugate of the forward transform of the conjugate.
    for (auto& c : x) c = std::conj(c);
    forward(x);
    const double scale = 1.0 / static_cast<double>(size_);
    for (auto& c : x) c = std::complex<double>(c.real() * scale, -c.imag() * scale);
}

RealFourierTransform::RealFourierTransform(std::size_t size) : half_(size / 2), whole_(size) {}

void RealFourierTransform::forward(std::span<const double> x, std::span<std::complex<double>> spectrum) const {
    const std::size_t half = half_.size();
    const std::size_t given = std::min(x.size(), 2 * half);
    for (std::size_t n = 0; n < half; ++n) {
        spectrum[n] = {2 * n < given ? x[2 * n] : 0.0, 2 * n + 1 < given ? x[2 * n + 1] : 0.0};
    }
    half_.forward(spectrum);
    // Z[k] = E[k] + i O[k]: E from Z[k] and the mirror's conjugate, O from
    // their difference over 2i; X[k] = E[k] + root(k) O[k]. Bins k and
    // half - k read each other, so both are made at once.
    for (std::size_t k = 0; k <= half / 2; ++k) {
        const std::size_t m = (half - k) % half;
        const std::complex<double> zk = spectrum[k];
        const std::complex<double> zm = spectrum[m];
        const auto join = [&](std::complex<double> a, std::complex<double> b, std::size_t bin) {
            const std::complex<double> mirror = std::conj(b);
            const double er = 0.5 * (a.real() + mirror.real()), ei = 0.5 * (a.imag() + mirror.imag());
            const double dr = a.real() - mirror.real(), di = a.imag() - mirror.imag();
            const double orr = 0.5 * di, oi = -0.5 * dr;  // d / 2i
            const std::complex<double> w = whole_.root(bin);
            return std::complex<double>(er + w.real() * orr - w.imag() * oi, ei + w.real() * oi + w.imag() * orr);
        };
        spectrum[k] = join(zk, zm, k);
        if (m != k) spectrum[m] = join(zm, zk, m);
    }
}

}  // namespace maker::clip
