// The show's texts as the user types them, in code page 437 or refused.
#include <gtest/gtest.h>

#include "maker/host.hpp"
#include "maker/show/show_text.hpp"

namespace {

struct TextCase {
    const char* name;
    std::string typed;
    std::string bytes;      // what the launcher writes, when taken
    std::string complaint;  // the refusal, when refused
};

class ShowText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShowText, IsTakenAsCodePage437OrRefusedNamingTheFault) {
    const TextCase& c = GetParam();
    if (c.complaint.empty()) {
        EXPECT_EQ(maker::show::show_text(c.typed, "--message"), c.bytes);
        return;
    }
    try {
        maker::show::show_text(c.typed, "--message");
        FAIL() << "taken";
    } catch (const maker::Refusal& refused) {
        EXPECT_EQ(std::string(refused.what()), "--message: " + c.complaint);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Each, ShowText,
    ::testing::Values(TextCase{"plain", "Happy birthday, Ada!", "Happy birthday, Ada!", ""}, TextCase{"empty", "", "", ""},
                      TextCase{"accents_and_symbols", "Fête ☺ ░█", "F\x88te \x01 \xB0\xDB", ""},
                      TextCase{"a_whole_row", std::string(80, 'x'), std::string(80, 'x'), ""},
                      TextCase{"a_whole_row_of_accents",
                               std::string(40, 'x') +
                                   [] {
                                       std::string s;
                                       for (int i = 0; i < 40; ++i) s += "é";
                                       return s;
                                   }(),
                               std::string(40, 'x') + std::string(40, '\x82'), ""},
                      TextCase{"one_more_than_a_row", std::string(81, 'x'), "", "81 characters, more than the 80 of a row"},
                      TextCase{"euro_sign", "Price: 5 €", "", "\"€\" (U+20AC) at column 10 is not in code page 437"},
                      TextCase{"a_tab", "a\tb", "", "\"\t\" (U+0009) at column 2 is not in code page 437"},
                      TextCase{"not_utf8", "caf\xE9!", "", "the text is not UTF-8 (at byte 4)"},
                      TextCase{"cut_inside_a_character", "caf\xC3", "", "the text is not UTF-8 (it ends inside a character)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
