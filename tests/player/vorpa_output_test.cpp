// What vorpa writes to standard output for well-formed files and for its
// command line, byte for byte, with its exit codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/player/vorpa_run.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using player_tests::run_vorpa;
using test_support::TempDir;
using test_support::VocBuilder;

const std::string CRLF = "\r\n";

std::string sound_line(int length, int rate, const std::string& pack) {
    return CRLF + "Sound: " + std::to_string(length) + " bytes at " + std::to_string(rate) + " Hz, " + pack;
}

std::string text_field(const std::string& text) { return CRLF + text + std::string(20000 - text.size(), ' '); }

struct OutputCase {
    const char* name;
    std::vector<std::uint8_t> file;
    std::string expected;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

std::vector<OutputCase> output_cases() {
    std::vector<std::uint8_t> thirty_thousand(30000, 0x11);
    return {
        {"terminator_only", VocBuilder().terminator().take(), CRLF},
        {"sound_45000_in_three_chunks", VocBuilder().sound_of_length(131, 0, 45000, 0x80).terminator().take(),
         sound_line(20000, 8000, "UNPACKED") + sound_line(20000, 8000, "UNPACKED") + sound_line(5000, 8000, "UNPACKED") + CRLF},
        {"sound_40000_gives_no_empty_chunk", VocBuilder().sound_of_length(131, 0, 40000, 0x80).terminator().take(),
         sound_line(20000, 8000, "UNPACKED") + sound_line(20000, 8000, "UNPACKED") + CRLF},
        {"sound_without_samples", VocBuilder().sound(131, 0, {}).terminator().take(), sound_line(0, 8000, "UNPACKED") + CRLF},
        {"rates_at_both_ends", VocBuilder().sound(0, 0, {1, 2}).sound(225, 0, {3}).terminator().take(),
         sound_line(2, 3906, "UNPACKED") + sound_line(1, 32258, "UNPACKED") + CRLF},
        {"continuation_keeps_rate_and_pack",
         VocBuilder().sound(166, 1, {0x77}).continuation(thirty_thousand).terminator().take(),
         sound_line(1, 11111, "HALVED") + sound_line(20000, 11111, "HALVED") + sound_line(10000, 11111, "HALVED") + CRLF},
        {"continuation_after_other_blocks",
         VocBuilder().sound(131, 3, {1}).marker(7).silence(0, 131).continuation({1, 2, 3}).terminator().take(),
         sound_line(1, 8000, "QUARTERED") + CRLF + "Marker: 7" + CRLF + "Silence: 0.0000 s" + sound_line(3, 8000, "QUARTERED") + CRLF},
        {"pack_names", VocBuilder().sound(131, 1, {1}).sound(131, 2, {1}).sound(131, 3, {1}).terminator().take(),
         sound_line(1, 8000, "HALVED") + sound_line(1, 8000, "THIRDS") + sound_line(1, 8000, "QUARTERED") + CRLF},
        {"silence_of_one_second", VocBuilder().silence(7999, 131).terminator().take(), CRLF + "Silence: 1.0000 s" + CRLF},
        {"silence_fractions",
         // 2048/4096 is 0.5; 1/4096 rounds to 0.0002; 16384/3906 truncates to 4, and 4/4096 rounds to 0.0010
         VocBuilder().silence(3999, 131).silence(0, 0).silence(3, 0).terminator().take(),
         CRLF + "Silence: 0.5000 s" + CRLF + "Silence: 0.0002 s" + CRLF + "Silence: 0.0010 s" + CRLF},
        {"marker_values", VocBuilder().marker(1).marker(40000).marker(65534).terminator().take(),
         CRLF + "Marker: 1" + CRLF + "Marker: 40000" + CRLF + "Marker: 65534" + CRLF},
        {"repeat_blocks_are_only_described",
         VocBuilder().start_repeat(65535).sound(131, 0, {0x80, 0x90, 0x80}).end_repeat().terminator().take(),
         CRLF + "Repeat start, count: 65535" + sound_line(3, 8000, "UNPACKED") + CRLF + "Repeat end" + CRLF},
        {"text_is_written_as_the_whole_field", VocBuilder().text("Hello").text("").terminator().take(),
         text_field("Hello") + text_field("") + CRLF},
        {"text_of_20000_characters", VocBuilder().text(std::string(20000, 'x')).terminator().take(),
         CRLF + std::string(20000, 'x') + CRLF},
        {"header_with_other_signature",
         [] {
             auto b = VocBuilder().terminator().take();
             for (int i = 0; i < 20; ++i) b[i] = static_cast<std::uint8_t>('?');
             return b;
         }(),
         CRLF},
        {"version_0114_with_its_check_word", VocBuilder::with_header(26, 0x0114, 0x111F).terminator().take(), CRLF},
        {"first_block_at_offset_100",
         VocBuilder::with_header(100, 0x010A, 0x1129).raw(std::vector<std::uint8_t>(74, 0x05)).marker(9).terminator().take(),
         CRLF + "Marker: 9" + CRLF},
        {"bytes_after_the_terminator_are_not_read", VocBuilder().terminator().raw({0x09, 0xFF, 0xFF}).take(), CRLF},
    };
}

class VorpaOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(VorpaOutput, WritesExactlyTheDescriptionsAndEndsWithZero) {
    const TempDir dir;
    dir.write("CLIP.VOC", GetParam().file);
    const auto r = run_vorpa(dir, {"CLIP.VOC"});
    EXPECT_EQ(r.exit_code, 0) << r.out.substr(0, 400);
    EXPECT_EQ(r.out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, VorpaOutput, testing::ValuesIn(output_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    std::string expected;
    int exit_code;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class VorpaCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(VorpaCommandLine, ChecksItsParameterFirst) {
    const TempDir dir;
    dir.write("A.VOC", VocBuilder().terminator().bytes());
    dir.write("B.VOC", VocBuilder().terminator().bytes());
    dir.write("A.VOC\tX", VocBuilder().marker(5).terminator().bytes());
    const auto r = run_vorpa(dir, GetParam().args);
    EXPECT_EQ(r.out, GetParam().expected);
    EXPECT_EQ(r.exit_code, GetParam().exit_code);
    EXPECT_EQ(r.err, "");
}

const std::string usage = "Usage: vorpa VOICEFILE";

INSTANTIATE_TEST_SUITE_P(
    Tails, VorpaCommandLine,
    testing::Values(CommandLineCase{"no_parameter", {}, usage, 1},
                    CommandLineCase{"blank_tail", {"   "}, usage, 1},
                    CommandLineCase{"two_parameters", {"A.VOC", "B.VOC"}, usage, 1},
                    CommandLineCase{"two_in_one_argument", {"A.VOC B.VOC"}, usage, 1},
                    CommandLineCase{"spaces_around_one_parameter", {"   A.VOC   "}, CRLF, 0},
                    CommandLineCase{"tab_stays_inside_the_parameter", {"A.VOC\tX"}, CRLF + "Marker: 5" + CRLF, 0},
                    CommandLineCase{"missing_file", {"NONE.VOC"}, "Sorry, can't find file NONE.VOC", 1},
                    CommandLineCase{"missing_directory", {"nodir/A.VOC"}, "Sorry, can't find file nodir/A.VOC", 1},
                    CommandLineCase{"names_keep_their_case", {"a.voc"}, "Sorry, can't find file a.voc", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VorpaCommandLine, TailIsCutTo127Characters) {
    const TempDir dir;
    const std::string long_name(200, 'n');
    const auto r = run_vorpa(dir, {long_name});
    EXPECT_EQ(r.out, "Sorry, can't find file " + std::string(127, 'n'));
    EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
