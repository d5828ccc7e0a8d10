// What vorpa writes to standard output for well-formed files and for its
// command line, byte for byte, with its exit codes (the cases are shared
// with the DOS build's tests).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/player/vorpa_cases.hpp"
#include "tests/player/vorpa_run.hpp"

namespace {

using player_tests::run_vorpa;
using test_support::TempDir;

// Runs vorpa on the shared tables and compares its whole output, not a part of it, with the
// expected text. One parameterised suite plays well-formed files; the other passes command tails
// in a folder that holds the shared command-line files. The test at the end builds its own
// overlong tail.
class VorpaOutput : public testing::TestWithParam<player_cases::OutputCase> {};

TEST_P(VorpaOutput, WritesExactlyTheDescriptionsAndEndsWithZero) {
    const TempDir dir;
    dir.write("CLIP.VOC", GetParam().file);
    const auto r = run_vorpa(dir, {"CLIP.VOC"});
    EXPECT_EQ(r.exit_code, 0) << r.out.substr(0, 400);
    EXPECT_EQ(r.out, GetParam().expected);
}

// The case names become part of the test names, so GoogleTest needs them unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, VorpaOutput, testing::ValuesIn(player_cases::output_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class VorpaCommandLine : public testing::TestWithParam<player_cases::CommandLineCase> {};

TEST_P(VorpaCommandLine, ChecksItsParameterFirst) {
    const TempDir dir;
    for (const auto& [name, bytes] : player_cases::command_line_files()) dir.write(name, bytes);
    const auto r = run_vorpa(dir, GetParam().args);
    EXPECT_EQ(r.out, GetParam().expected);
    EXPECT_EQ(r.exit_code, GetParam().exit_code);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Tails, VorpaCommandLine, testing::ValuesIn(player_cases::command_line_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VorpaCommandLine, TailIsCutTo127Characters) {
    const TempDir dir;
    // 200 characters go in and 127 come back in the message, which ends without CR LF.
    const std::string long_name(200, 'n');
    const auto r = run_vorpa(dir, {long_name});
    EXPECT_EQ(r.out, "Sorry, can't find file " + std::string(127, 'n'));
    EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
