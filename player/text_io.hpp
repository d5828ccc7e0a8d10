#pragma once
// The player's console text output on standard output: texts, line ends and
// the images of numbers, with no heap and no stdio buffer.
#include <array>
#include <cstdint>
#include <string_view>

namespace text_io {

// Decimal text of a number, kept in a small buffer of its own.
class Image {
public:
    std::string_view view() const { return {chars_.data() + first_, chars_.size() - first_}; }

private:
    friend Image integer_image(std::int64_t);
    friend Image fixed_image(std::int64_t, std::int64_t, int);
    std::array<char, 40> chars_{};
    std::size_t first_ = chars_.size();
    void prepend(char c) { chars_[--first_] = c; }
};

// A blank for a value of zero or more, or a minus sign, then the digits:
// 20000 gives " 20000".
Image integer_image(std::int64_t value);

// numerator / denominator with exactly `decimals` digits after the point,
// rounded to the nearest (halves away from zero), with the same leading
// blank or sign: 4096 / 4096 with 4 decimals gives " 1.0000". At most
// MAX_DECIMALS decimals.
Image fixed_image(std::int64_t numerator, std::int64_t denominator, int decimals);
inline constexpr int MAX_DECIMALS = 16;

void put(std::string_view text);
void new_line();

}  // namespace text_io
