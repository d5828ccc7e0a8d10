// COMMAND_LINE splits the tail at spaces only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_services/program_prefix.hpp"
#include "player/command_line.hpp"

namespace {

// The text goes in as one argument after the program name, so its blanks reach the splitter as
// they are. The tail is shared state, so it must be set before COMMAND_LINE is asked.
void set_tail(const std::string& text) {
    const char* argv[] = {"vorpa", text.c_str()};
    dos_services::set_command_tail(dos_services::make_command_tail(2, argv));
}

struct TailCase {
    const char* name;
    std::string tail;
    std::vector<std::string> parameters;
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class CommandLineSplit : public testing::TestWithParam<TailCase> {};

TEST_P(CommandLineSplit, CountsAndReturnsEachParameter) {
    set_tail(GetParam().tail);
    const auto& expected = GetParam().parameters;
    EXPECT_EQ(COMMAND_LINE::PARAMETER_COUNT(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(COMMAND_LINE::PARAMETER(static_cast<int>(i + 1)).view(), expected[i]);
    }
    // One index past the last parameter gives an empty string; for a blank tail that is already
    // index 1.
    EXPECT_EQ(COMMAND_LINE::PARAMETER(static_cast<int>(expected.size() + 1)).view(), "");
}

INSTANTIATE_TEST_SUITE_P(Tails, CommandLineSplit,
                         testing::Values(TailCase{"empty", "", {}}, TailCase{"blanks_only", "   ", {}},
                                         TailCase{"one", "A.VOC", {"A.VOC"}},
                                         TailCase{"one_between_blanks", "   A.VOC   ", {"A.VOC"}},
                                         TailCase{"tab_stays_inside", "A.VOC\tX", {"A.VOC\tX"}},
                                         TailCase{"two", "A.VOC B.VOC", {"A.VOC", "B.VOC"}},
                                         TailCase{"three_among_runs_of_blanks", " a  bb   ccc ", {"a", "bb", "ccc"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The empty argument still gets its separators, hence two blanks after "one". "one  two " takes 9
// characters, so 118 of the 130 z's fit within 127.
TEST(CommandLineTail, ArgumentsAreJoinedBySingleSpacesAndCutTo127) {
    const std::string long_arg(130, 'z');
    const char* argv[] = {"vorpa", "one", "", "two", long_arg.c_str()};
    const dos_services::CommandTail tail = dos_services::make_command_tail(5, argv);
    EXPECT_EQ(tail.length, 127);
    EXPECT_EQ(tail.text().substr(0, 10), "one  two z");
    // The carriage return sits right behind the text and is not counted in the length.
    EXPECT_EQ(tail.chars[127], '\r');
}

}  // namespace
