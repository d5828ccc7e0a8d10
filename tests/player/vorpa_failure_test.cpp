// Every malformed file ends vorpa with the report of the condition that the
// reader raises, naming the operations out to the main program, exit code 5.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/player/vorpa_run.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using player_tests::crlf_lines;
using player_tests::run_vorpa;
using test_support::TempDir;
using test_support::VocBuilder;

const std::string DATA_ERROR = "** Unhandled User Exception - VOC_IO.DATA_ERROR";
const std::string STATUS_ERROR = "** Unhandled User Exception - VOC_IO.STATUS_ERROR";
const std::string CONSTRAINT = "** Unhandled CONSTRAINT_ERROR";
const std::string BOUNDS = "   Index or Subtype out of bounds - Pos of Error Value = ";

// The operations of a report, innermost first.
const std::vector<std::string> in_open{"VOC_IO.OPEN", "VOC_SHOW"};
const std::vector<std::string> in_read{"VOC_IO.READ", "VOC_SHOW.HANDLE_BLOCK", "VOC_SHOW"};
std::vector<std::string> nested(const std::string& name) { return {"VOC_IO.READ." + name, "VOC_IO.READ", "VOC_SHOW.HANDLE_BLOCK", "VOC_SHOW"}; }

struct FailureCase {
    const char* name;
    std::vector<std::uint8_t> file;
    std::string first_line;
    std::optional<std::string> reason;  // predefined conditions only
    std::vector<std::string> operations;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

VocBuilder sound_header_only() { return std::move(VocBuilder().byte(1)); }

std::vector<FailureCase> failure_cases() {
    return {
        {"header_of_10_bytes", std::vector<std::uint8_t>(10, 'C'), DATA_ERROR, {}, in_open},
        {"check_word_off_by_one", VocBuilder::with_header(26, 0x010A, 0x1128).terminator().take(), DATA_ERROR, {}, in_open},
        {"first_block_offset_below_header", VocBuilder::with_header(20, 0x010A, 0x1129).terminator().take(), CONSTRAINT, BOUNDS + "-6", in_open},
        {"ends_where_a_type_byte_is_due", VocBuilder().marker(3).take(), DATA_ERROR, {}, in_read},
        {"empty_after_header", VocBuilder().take(), DATA_ERROR, {}, in_read},
        {"type_byte_8", VocBuilder().byte(8).terminator().take(), CONSTRAINT, BOUNDS + "8", in_read},
        {"type_byte_9", VocBuilder().byte(9).take(), CONSTRAINT, BOUNDS + "9", in_read},
        {"type_byte_255", VocBuilder().byte(255).take(), CONSTRAINT, BOUNDS + "255", in_read},
        {"ends_after_sound_type_byte", sound_header_only().take(), STATUS_ERROR, {}, nested("THIS_LENGTH")},
        {"ends_inside_length", sound_header_only().byte(4).byte(0).take(), STATUS_ERROR, {}, nested("THIS_LENGTH")},
        {"ends_before_time_constant", sound_header_only().length24(3).take(), STATUS_ERROR, {}, nested("THIS_RATE")},
        {"ends_before_pack", sound_header_only().length24(3).byte(131).take(), STATUS_ERROR, {}, nested("THIS_PACK")},
        {"ends_inside_marker_value", VocBuilder().byte(4).length24(2).byte(1).take(), STATUS_ERROR, {}, nested("THIS_2")},
        {"sound_length_1", sound_header_only().length24(1).byte(131).terminator().take(), CONSTRAINT, BOUNDS + "1", in_read},
        {"sound_length_0", sound_header_only().length24(0).terminator().take(), CONSTRAINT, BOUNDS + "0", in_read},
        {"time_constant_226", VocBuilder().sound(226, 0, {1}).terminator().take(), CONSTRAINT, BOUNDS + "33333", nested("THIS_RATE")},
        {"time_constant_255", VocBuilder().sound(255, 0, {1}).terminator().take(), CONSTRAINT, BOUNDS + "1000000", nested("THIS_RATE")},
        {"pack_4", VocBuilder().sound(131, 4, {1}).terminator().take(), CONSTRAINT, BOUNDS + "4", nested("THIS_PACK")},
        {"continuation_first", VocBuilder().continuation({1, 2}).terminator().take(), DATA_ERROR, {}, in_read},
        {"continuation_after_silence_only", VocBuilder().silence(10, 131).continuation({1}).terminator().take(), DATA_ERROR, {}, in_read},
        {"silence_length_4", VocBuilder().block(3, 4, {1, 0, 131, 0}).terminator().take(), DATA_ERROR, {}, in_read},
        {"marker_length_3", VocBuilder().block(4, 3, {1, 0, 0}).terminator().take(), DATA_ERROR, {}, in_read},
        {"repeat_start_length_1", VocBuilder().block(6, 1, {1}).terminator().take(), DATA_ERROR, {}, in_read},
        {"repeat_end_length_1", VocBuilder().block(7, 1, {0}).terminator().take(), DATA_ERROR, {}, in_read},
        {"marker_0", VocBuilder().marker(0).terminator().take(), CONSTRAINT, BOUNDS + "0", in_read},
        {"marker_65535", VocBuilder().marker(65535).terminator().take(), CONSTRAINT, BOUNDS + "65535", in_read},
        {"repeat_count_0", VocBuilder().start_repeat(0).terminator().take(), CONSTRAINT, BOUNDS + "0", in_read},
        {"text_length_0", VocBuilder().block(5, 0, {}).terminator().take(), CONSTRAINT, BOUNDS + "-1", in_read},
        {"text_length_20002", VocBuilder().block(5, 20002, std::vector<std::uint8_t>(20002, 0)).terminator().take(), CONSTRAINT, BOUNDS + "20001", in_read},
        {"ends_inside_samples", sound_header_only().length24(12).byte(131).byte(0).raw({1, 2, 3}).take(), DATA_ERROR, {}, nested("GET_SOUND")},
        {"ends_inside_continuation", VocBuilder().sound(131, 0, {1}).block(2, 100, {1, 2}).take(), DATA_ERROR, {}, nested("GET_SOUND")},
        {"ends_inside_text", VocBuilder().block(5, 10, {'a', 'b'}).take(), DATA_ERROR, {}, in_read},
        {"text_without_nul", VocBuilder().block(5, 3, {'a', 'b', 'c'}).terminator().take(), DATA_ERROR, {}, in_read},
        {"text_ends_before_nul", VocBuilder().block(5, 3, {'a', 'b'}).take(), DATA_ERROR, {}, in_read},
    };
}

// Line and callers of a report as read from standard output.
struct Report {
    std::vector<std::string> lines;
    std::size_t first = 0;  // index of the "** Unhandled" line
};

long number_after(const std::string& line, const std::string& prefix, const std::string& suffix_start) {
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    const std::size_t end = line.find(suffix_start, prefix.size());
    long value = -1;
    const char* first = line.data() + prefix.size();
    const auto [ptr, ec] = std::from_chars(first, line.data() + end, value);
    EXPECT_EQ(ec, std::errc()) << line;
    EXPECT_EQ(ptr, line.data() + end) << line;
    return value;
}

// Checks the report's operation lines and returns their numbers, innermost first.
std::vector<long> check_operations(const std::vector<std::string>& lines, std::size_t at, const std::vector<std::string>& ops) {
    std::vector<long> numbers;
    EXPECT_EQ(lines.size(), at + ops.size()) << "report lines after the condition";
    for (std::size_t i = 0; i < ops.size() && at + i < lines.size(); ++i) {
        const std::string& line = lines[at + i];
        const std::string prefix = i == 0 ? "On Line Number " : "Called from line number ";
        numbers.push_back(number_after(line, prefix, " In "));
        EXPECT_GT(numbers.back(), 0);
        const std::string expected_tail = " In " + ops[i];
        EXPECT_TRUE(line.size() >= expected_tail.size() && line.compare(line.size() - expected_tail.size(), std::string::npos, expected_tail) == 0)
            << line << " should end with" << expected_tail;
    }
    return numbers;
}

class VorpaFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(VorpaFailure, EndsWithTheReportOfItsCondition) {
    const FailureCase& c = GetParam();
    const TempDir dir;
    dir.write("BAD.VOC", c.file);
    const auto r = run_vorpa(dir, {"BAD.VOC"});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 5);
    ASSERT_GE(r.out.size(), 2u);
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "\r\n");
    const auto lines = crlf_lines(r.out);
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind("** Unhandled", 0) != 0) ++at;
    ASSERT_LT(at, lines.size()) << r.out;
    EXPECT_EQ(lines[at], c.first_line);
    ++at;
    if (c.reason) {
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at], *c.reason);
        ++at;
    }
    check_operations(lines, at, c.operations);
}

INSTANTIATE_TEST_SUITE_P(MalformedFiles, VorpaFailure, testing::ValuesIn(failure_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Number of the first line of `file` holding `text`, after the first line holding `anchor`.
long source_line(const std::string& file, const std::string& anchor, const std::string& text) {
    std::ifstream in(std::string(KOBALT_SOURCE_DIR) + "/" + file);
    std::string line;
    long number = 0;
    bool anchored = anchor.empty();
    while (std::getline(in, line)) {
        ++number;
        if (!anchored) {
            anchored = line.find(anchor) != std::string::npos;
            continue;
        }
        if (line.find(text) != std::string::npos) return number;
    }
    ADD_FAILURE() << text << " not found in " << file;
    return -1;
}

TEST(VorpaReport, LineNumbersAreThoseOfTheRaiseAndOfEachCall) {
    const TempDir dir;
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
    EXPECT_EQ(numbers[0], source_line("player/voc_io.cpp", "std::int32_t THIS_LENGTH(", "raise(STATUS_ERROR)"));
    EXPECT_EQ(numbers[1], source_line("player/voc_io.cpp", "case BLOCK_KIND::VOICE_DATA:", "THIS_LENGTH(FILE)"));
    EXPECT_EQ(numbers[2], source_line("player/voc_show.cpp", "", "VOC_IO::READ(FILE, BLOCK);"));
    EXPECT_EQ(numbers[3], source_line("player/voc_show.cpp", "", "while (HANDLE_BLOCK()"));
}

TEST(VorpaReport, BlocksBeforeAMissingTerminatorAreDescribed) {
    const TempDir dir;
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
    EXPECT_EQ(lines[0], "** Unhandled User Exception - DOS_IO.STATUS_ERROR");
    check_operations(lines, 1, {"DOS_IO.OPEN", "VOC_IO.OPEN", "VOC_SHOW"});
}

}  // namespace
