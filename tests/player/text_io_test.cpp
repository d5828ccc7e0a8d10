// The images of numbers that the descriptions and reports are made of, at
// the edges: rounding of halves, a carry through every digit, and the
// extremes of 64 bits (the DOS build has no wider arithmetic).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "player/text_io.hpp"

namespace {

constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();

struct FixedCase {
    std::int64_t numerator;
    std::int64_t denominator;
    int decimals;
    const char* image;
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter of a
// failed case.
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.numerator << " / " << c.denominator << ", " << c.decimals; }

// A test name that says the case: "minus_1_by_20000_to_4", "max_by_min_to_4".
std::string number_name(std::int64_t n) {
    if (n == MAX) return "max";
    if (n == MAX - 1) return "max_less_1";
    if (n == MIN) return "min";
    return n < 0 ? "minus_" + std::to_string(-n) : std::to_string(n);
}
std::string fixed_case_name(const testing::TestParamInfo<FixedCase>& info) {
    const FixedCase& c = info.param;
    return number_name(c.numerator) + "_by_" + number_name(c.denominator) + "_to_" + std::to_string(c.decimals);
}

class FixedImage : public testing::TestWithParam<FixedCase> {};

// The image starts with a blank or a minus sign. 1 / 20000 is 0.00005, a half at four decimals,
// and becomes 0.0001; with either side negative it becomes -0.0001.
TEST_P(FixedImage, IsRoundedToTheNearestWithHalvesAwayFromZero) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(std::string(text_io::fixed_image(c.numerator, c.denominator, c.decimals).view()), c.image)
        << c.numerator << " / " << c.denominator;
}

INSTANTIATE_TEST_SUITE_P(Values, FixedImage,
                         testing::Values(FixedCase{4096, 4096, 4, " 1.0000"}, FixedCase{1, 4096, 4, " 0.0002"},
                                         FixedCase{4, 4096, 4, " 0.0010"}, FixedCase{1, 20000, 4, " 0.0001"},
                                         FixedCase{-1, 20000, 4, "-0.0001"}, FixedCase{1, -20000, 4, "-0.0001"},
                                         FixedCase{99995, 100000, 4, " 1.0000"}, FixedCase{2, 3, 0, " 1"},
                                         FixedCase{1, 3, 0, " 0"}, FixedCase{MAX, 1, 0, " 9223372036854775807"},
                                         FixedCase{MIN, 1, 2, "-9223372036854775808.00"},
                                         FixedCase{MAX, MIN, 4, "-1.0000"}, FixedCase{MAX - 1, MAX, 16, " 1.0000000000000000"},
                                         FixedCase{1, MAX, 4, " 0.0000"}),
                         fixed_case_name);

TEST(IntegerImage, HasABlankOrASignBeforeTheDigits) {
    EXPECT_EQ(text_io::integer_image(0).view(), " 0");
    EXPECT_EQ(text_io::integer_image(20000).view(), " 20000");
    EXPECT_EQ(text_io::integer_image(-5).view(), "-5");
    // MIN has no positive counterpart in 64 signed bits, so its digits cannot be had by simply
    // negating it.
    EXPECT_EQ(text_io::integer_image(MIN).view(), "-9223372036854775808");
}

}  // namespace
