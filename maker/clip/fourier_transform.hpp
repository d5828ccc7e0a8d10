// The discrete Fourier transform of a power-of-two size, radix 2 in place,
// its bit reversal and turning factors computed once for the size. STOI's
// band envelopes and the peak reduction's short-time spectra both use it.
#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace maker::clip {

class FourierTransform {
public:
    // `size` a power of two, at least 2.
    explicit FourierTransform(std::size_t size);
    std::size_t size() const { return size_; }
    // x[k] = sum x[n] e^(-2 pi i k n / size), in place; `x` holds size() values.
    void forward(std::span<std::complex<double>> x) const;
    // The inverse, scaled by 1 / size: inverse(forward(x)) == x.
    void inverse(std::span<std::complex<double>> x) const;
    // e^(-2 pi i k / size), the same to the last bit in every home.
    std::complex<double> root(std::size_t k) const;

private:
    std::size_t size_;
    std::vector<std::size_t> swaps_;             // pairs to exchange, in order
    std::vector<std::complex<double>> roots_;    // root(k), k < size / 2
    std::vector<std::complex<double>> turning_;  // each stage's e^(-pi i k / half), k < half
};

}  // namespace maker::clip
