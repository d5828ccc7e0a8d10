// Every malformed file ends vorpa with the report of the condition that the
// reader raises, naming the operations out to the main program, exit code 5.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/player/vorpa_cases.hpp"
#include "tests/player/vorpa_run.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using player_cases::check_operations;
using player_cases::crlf_lines;
using player_cases::DATA_ERROR;
using player_cases::nested;
using player_cases::STATUS_ERROR;
using player_tests::run_vorpa;
using test_support::TempDir;
using test_support::VocBuilder;

// Writes a broken voice file into a temporary folder, runs the real vorpa on it and compares what
// it printed and its exit code with the expected report. The parameterised test takes its files
// and reports from the shared table. The tests after it make their own input, to look at the line
// numbers inside the report, at the text printed before it and at a name that is a folder.
class VorpaFailure : public testing::TestWithParam<player_cases::FailureCase> {};

TEST_P(VorpaFailure, EndsWithTheReportOfItsCondition) {
    const player_cases::FailureCase& c = GetParam();
    const TempDir dir;
    dir.write("BAD.VOC", c.file);
    const auto r = run_vorpa(dir, {"BAD.VOC"});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 5);
    player_cases::expect_report(r.out, c);
}

INSTANTIATE_TEST_SUITE_P(MalformedFiles, VorpaFailure, testing::ValuesIn(player_cases::failure_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Number of the first line of `file` holding `text`, after the first line holding `anchor`.
long source_line(const std::string& file, const std::string& anchor, const std::string& text) {
    std::ifstream in(std::string(KOBALT_SOURCE_DIR) + "/" + file);
    std::string line;
    long number = 0;
    // An empty anchor counts as already found, so the search starts with the first line of the
    // file.
    bool anchored = anchor.empty();
    while (std::getline(in, line)) {
        ++number;
        // The anchor's own line is not searched, even if it holds `text` as well: the match has to
        // come from a later line.
        if (!anchored) {
            anchored = line.find(anchor) != std::string::npos;
            continue;
        }
        if (line.find(text) != std::string::npos) return number;
    }
    // ADD_FAILURE lets the test go on; the -1 returned then equals no real line number, as those
    // start at 1.
    ADD_FAILURE() << text << " not found in " << file;
    return -1;
}

TEST(VorpaReport, LineNumbersAreThoseOfTheRaiseAndOfEachCall) {
    const TempDir dir;
    // After a whole marker block comes a block of type 1 with one byte of its three-byte length,
    // so the file runs out inside THIS_LENGTH, after the marker was described.
    dir.write("CUT.VOC", VocBuilder().marker(2).byte(1).byte(4).take());
    const auto r = run_vorpa(dir, {"CUT.VOC"});
    const auto lines = crlf_lines(r.out);
    // Marker line, then the report that starts on a line of its own.
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Marker: 2");
    EXPECT_EQ(lines[2], STATUS_ERROR);
    const auto numbers = check_operations(lines, 3, nested("THIS_LENGTH"));
    ASSERT_EQ(numbers.size(), 4u);
    // The expected numbers are looked up in the sources at run time, so moving code does not break
    // the test, but rewording one of the quoted lines does.
    EXPECT_EQ(numbers[0], source_line("player/voc_io.cpp", "std::int32_t THIS_LENGTH(", "raise(STATUS_ERROR)"));
    EXPECT_EQ(numbers[1], source_line("player/voc_io.cpp", "case BLOCK_KIND::VOICE_DATA:", "THIS_LENGTH(FILE)"));
    EXPECT_EQ(numbers[2], source_line("player/voc_show.cpp", "", "VOC_IO::READ(FILE, BLOCK);"));
    EXPECT_EQ(numbers[3], source_line("player/voc_show.cpp", "", "while (HANDLE_BLOCK()"));
}

TEST(VorpaReport, BlocksBeforeAMissingTerminatorAreDescribed) {
    const TempDir dir;
    // Code 131 gives 1000000 / (256 - 131) = 8000 Hz. A silence stores its length less one: 7999
    // stands for 8000 samples, which is 1.0000 s.
    dir.write("NOEND.VOC", VocBuilder().sound(131, 0, {0x80, 0x81, 0x82}).silence(7999, 131).take());
    const auto r = run_vorpa(dir, {"NOEND.VOC"});
    EXPECT_EQ(r.exit_code, 5);
    const auto lines = crlf_lines(r.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Sound: 3 bytes at 8000 Hz, UNPACKED");
    EXPECT_EQ(lines[2], "Silence: 1.0000 s");
    EXPECT_EQ(lines[3], DATA_ERROR);
}

TEST(VorpaReport, ADirectoryIsRefusedByTheFileLayer) {
    const TempDir dir;
    std::filesystem::create_directory(dir / "FOLDER.VOC");
    const auto r = run_vorpa(dir, {"FOLDER.VOC"});
    EXPECT_EQ(r.exit_code, 5);
    const auto lines = crlf_lines(r.out);
    ASSERT_GE(lines.size(), 2u) << r.out;
    // Here the report is the very first line: no description and no empty line comes before it.
    EXPECT_EQ(lines[0], "** Unhandled User Exception - DOS_IO.STATUS_ERROR");
    check_operations(lines, 1, {"DOS_IO.OPEN", "VOC_IO.OPEN", "VOC_SHOW"});
}

}  // namespace
