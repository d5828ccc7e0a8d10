#include "maker/clip/fourier_transform.hpp"

#include <numbers>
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
    // Each stage's factors in a row of their own, in the order it takes them.
    for (std::size_t half = 1; half < size; half <<= 1) {
        for (std::size_t k = 0; k < half; ++k) {
            turning_.push_back(std::polar(1.0, -std::numbers::pi * static_cast<double>(k) / static_cast<double>(half)));
        }
    }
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
