#include "maker/clip/fourier_transform.hpp"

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
    const double* w = reinterpret_cast<const double*>(turning_.data());
    for (std::size_t half = 1; half < size_; half <<= 1) {
        for (std::size_t start = 0; start < size_; start += 2 * half) {
            double* a = v + 2 * start;
            double* b = a + 2 * half;
            for (std::size_t k = 0; k < half; ++k) {
                const double wr = w[2 * k];
                const double wi = w[2 * k + 1];
                const double br = b[2 * k] * wr - b[2 * k + 1] * wi;
                const double bi = b[2 * k] * wi + b[2 * k + 1] * wr;
                b[2 * k] = a[2 * k] - br;
                b[2 * k + 1] = a[2 * k + 1] - bi;
                a[2 * k] += br;
                a[2 * k + 1] += bi;
            }
        }
        w += 2 * half;
    }
}

void FourierTransform::inverse(std::span<std::complex<double>> x) const {
    // The inverse is the conjugate of the forward transform of the conjugate.
    for (auto& c : x) c = std::conj(c);
    forward(x);
    const double scale = 1.0 / static_cast<double>(size_);
    for (auto& c : x) c = std::complex<double>(c.real() * scale, -c.imag() * scale);
}

}  // namespace maker::clip
