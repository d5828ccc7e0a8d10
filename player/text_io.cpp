#include "player/text_io.hpp"

#include "platform/dos_services/standard_output.hpp"

namespace text_io {
namespace {

// Magnitude of a value as unsigned, also for the most negative one.
std::uint64_t magnitude(std::int64_t v) {
    return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
}

// The next decimal digit of rest / den, with rest set to 10 * rest mod den:
// ten additions modulo den, each wrap one unit of the digit, so that no
// product can overflow whatever the denominator.
std::uint8_t next_digit(std::uint64_t& rest, std::uint64_t den) {
    std::uint64_t tenfold = 0;
    std::uint8_t digit = 0;
    for (int i = 0; i < 10; ++i) {
        if (tenfold >= den - rest) {
            tenfold -= den - rest;
            ++digit;
        } else {
            tenfold += rest;
        }
    }
    rest = tenfold;
    return digit;
}

}  // namespace

Image integer_image(std::int64_t value) {
    Image image;
    std::uint64_t m = magnitude(value);
    do {
        image.prepend(static_cast<char>('0' + m % 10));
        m /= 10;
    } while (m != 0);
    image.prepend(value < 0 ? '-' : ' ');
    return image;
}

Image fixed_image(std::int64_t numerator, std::int64_t denominator, int decimals) {
    const bool negative = (numerator < 0) != (denominator < 0) && numerator != 0;
    const std::uint64_t den = magnitude(denominator);
    std::uint64_t whole = magnitude(numerator) / den;
    std::uint64_t rest = magnitude(numerator) % den;
    std::array<std::uint8_t, MAX_DECIMALS> digits{};
    const auto count = static_cast<std::size_t>(decimals < 0 ? 0 : decimals > MAX_DECIMALS ? MAX_DECIMALS : decimals);
    for (std::size_t i = 0; i < count; ++i) digits[i] = next_digit(rest, den);
    // Rounded to the nearest, halves up: what is left is at least half a unit.
    if (rest >= den - rest) {
        std::size_t i = count;
        while (i > 0 && digits[i - 1] == 9) digits[--i] = 0;
        if (i > 0) {
            ++digits[i - 1];
        } else {
            ++whole;
        }
    }
    Image image;
    for (std::size_t i = count; i > 0; --i) image.prepend(static_cast<char>('0' + digits[i - 1]));
    if (count > 0) image.prepend('.');
    do {
        image.prepend(static_cast<char>('0' + whole % 10));
        whole /= 10;
    } while (whole != 0);
    image.prepend(negative ? '-' : ' ');
    return image;
}

void put(std::string_view text) { dos_services::put(text); }

void new_line() { dos_services::new_line(); }

}  // namespace text_io
