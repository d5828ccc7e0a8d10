#include "player/text_io.hpp"

#include "platform/dos/standard_output.hpp"

namespace text_io {
namespace {

// Magnitude of a value as unsigned, also for the most negative one.
std::uint64_t magnitude(std::int64_t v) {
    return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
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
    const std::uint64_t num = magnitude(numerator);
    const std::uint64_t den = magnitude(denominator);
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // Whole value in units of 10^-decimals, rounded: (2 * num * scale + den) / (2 * den).
    const unsigned __int128 scaled = (static_cast<unsigned __int128>(num) * scale * 2 + den) / (2 * static_cast<unsigned __int128>(den));
    std::uint64_t units = static_cast<std::uint64_t>(scaled);
    Image image;
    for (int i = 0; i < decimals; ++i) {
        image.prepend(static_cast<char>('0' + units % 10));
        units /= 10;
    }
    if (decimals > 0) image.prepend('.');
    do {
        image.prepend(static_cast<char>('0' + units % 10));
        units /= 10;
    } while (units != 0);
    image.prepend(negative ? '-' : ' ');
    return image;
}

void put(std::string_view text) { dos::put(text); }

void new_line() { dos::new_line(); }

}  // namespace text_io
