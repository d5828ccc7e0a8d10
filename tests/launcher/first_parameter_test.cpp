// The launcher's parameter test: its first word as the console layer splits
// the command tail, and exactly "a" for the short path.
#include <gtest/gtest.h>

#include <string>

#include "launcher/first_parameter.hpp"
#include "launcher/show.hpp"

namespace {

struct ParameterCase {
    const char* name;
    std::string tail;
    std::string first;
    bool short_path;
};
void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.name; }

class ParameterTest : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterTest, SplitsAtBlanksAndControlCharacters) {
    const std::string first = launcher::first_parameter(GetParam().tail);
    EXPECT_EQ(first, GetParam().first);
    EXPECT_EQ(launcher::is_short_path(first), GetParam().short_path);
}

// Bytes up to the blank (0x20) separate and 0x21 already belongs to the word. The 0xA0 case needs
// bytes compared as unsigned: as a signed char it is negative, would fall below the blank and
// leave just "a", the short path.
INSTANTIATE_TEST_SUITE_P(
    Tails, ParameterTest,
    ::testing::Values(ParameterCase{"a", "a", "a", true}, ParameterCase{"capital_a", "A", "A", false},
                      ParameterCase{"ab", "ab", "ab", false}, ParameterCase{"none", "", "", false},
                      ParameterCase{"blanks_only", "   ", "", false},
                      ParameterCase{"a_then_more", "a b", "a", true},
                      ParameterCase{"a_as_second_word_only", "b a", "b", false},
                      ParameterCase{"leading_blanks", "   a", "a", true},
                      ParameterCase{"tab_separates", "\ta\tb", "a", true},
                      ParameterCase{"control_character_separates", std::string("a\x01z"), "a", true},
                      ParameterCase{"character_above_blank_belongs", "a!", "a!", false},
                      ParameterCase{"high_byte_belongs", "a\xA0", "a\xA0", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
