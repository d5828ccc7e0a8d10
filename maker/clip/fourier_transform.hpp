// The discrete Fourier transform of a power-of-two size, radix 2 in place,
// its bit reversal and turning factors computed once for the size; and that
// of a real signal through a complex one of half its size. STOI's band
// envelopes and the peak reduction's short-time spectra both use it.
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

// The spectrum of a real signal of a power-of-two size (at least 4) by a
// complex transform of half that size: the even samples as its real part,
// the odd ones as its imaginary part, the two halves' spectra parted again
// after (a real signal's spectrum is conjugate-symmetric) and joined. Half
// the work of a complex transform of the whole size.
class RealFourierTransform {
public:
    explicit RealFourierTransform(std::size_t size);
    std::size_t size() const { return whole_.size(); }
    // X[k] for k < size() / 2 of the real signal `x` (size() values; past
    // its end, zeros), into `spectrum` (size() / 2 values).
    void forward(std::span<const double> x, std::span<std::complex<double>> spectrum) const;

private:
    FourierTransform half_;
    FourierTransform whole_;  // its roots join the halves
};

}  // namespace maker::clip
