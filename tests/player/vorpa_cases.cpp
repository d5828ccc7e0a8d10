/*
 * Builds VOC images and command lines together with the exact output or failure report that each
 * must lead to, and checks a report against its case. Most images are well-formed blocks from
 * VocBuilder; the failure cases also put blocks together byte by byte, so that a file can break
 * off at a chosen place. Expected output is written out in full, while a report is matched line by
 * line because its line numbers are not fixed. For that, expect_report splits the output with
 * crlf_lines, finds the condition and passes the remaining lines to check_operations. The
 * command-line cases rely on the files listed beside them.
 */
#include "tests/player/vorpa_cases.hpp"

#include <gtest/gtest.h>

#include <charconv>

#include "tests/support/voc_builder.hpp"

namespace player_cases {
namespace {

using test_support::VocBuilder;

// A line starts with its line end instead of closing with it, which is why the expected outputs
// begin with CRLF and add one more at the very end.
std::string sound_line(int length, int rate, const std::string& pack) {
    return CRLF + "Sound: " + std::to_string(length) + " bytes at " + std::to_string(rate) + " Hz, " + pack;
}

// Text is shown as the whole field of 20000 characters: "Hello" is followed by 19995 blanks. The
// text must not be longer than that, as the unsigned subtraction would wrap.
std::string text_field(const std::string& text) { return CRLF + text + std::string(20000 - text.size(), ' '); }

// Only the type byte of a sound block; the cases append length, time constant and pack themselves
// and stop where the file is to end.
VocBuilder sound_header_only() { return std::move(VocBuilder().byte(1)); }

// Reads the number between a prefix and the text after it: "Called from line number 42 In
// VOC_SHOW" gives 42. The digits must fill the whole gap, so a stray character or blank fails the
// check on `ptr`. The checks do not stop the test, and the value stays -1 if no digits are found.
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

const std::string CONSTRAINT = "** Unhandled CONSTRAINT_ERROR";
// Each case appends the offending value, such as "-6".
const std::string BOUNDS = "   Index or Subtype out of bounds - Pos of Error Value = ";

// The operations of a report, innermost first.
const std::vector<std::string> in_open{"VOC_IO.OPEN", "VOC_SHOW"};
// Reports raised in READ itself. If an operation inside READ raises, `nested` puts one more name
// in front.
const std::vector<std::string> in_read{"VOC_IO.READ", "VOC_SHOW.HANDLE_BLOCK", "VOC_SHOW"};

}  // namespace

// For "THIS_RATE" the report starts with VOC_IO.READ.THIS_RATE and then climbs through the three
// callers, so it has four operation lines.
std::vector<std::string> nested(const std::string& name) {
    return {"VOC_IO.READ." + name, "VOC_IO.READ", "VOC_SHOW.HANDLE_BLOCK", "VOC_SHOW"};
}

// Each case holds a name, the file's bytes and the complete output. Rates are 1000000 / (256 -
// time constant), cut to a whole number: 0 gives 3906, 225 gives 32258 and 166 gives 11111.
std::vector<OutputCase> output_cases() {
    // More than one chunk of 20000, so the continuation must appear as 20000 and 10000 bytes, both
    // with the rate and pack of the sound block before it.
    std::vector<std::uint8_t> thirty_thousand(30000, 0x11);
    // Sound is described once per chunk: 45000 bytes give three lines, but 40000 give two and no
    // empty third. A block with no samples still gets its line. In the offset case, 74 filler
    // bytes follow the 26 of the header, so the first block stands at 100; the filler would be
    // read as text blocks if the offset were ignored.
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
             // Overwrites the 20 characters of the signature and leaves the header's numbers
             // alone. The expected output equals that of an untouched file, so the signature must
             // not be checked.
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

std::vector<CommandLineCase> command_line_cases() {
    // Arguments are joined to one tail and split again at spaces, so "A.VOC B.VOC" as a single
    // argument counts as two parameters and gets the usage text, while blanks around one name
    // vanish. A tab does not separate. The message for a missing file repeats the name as typed,
    // including its directory and case.
    return {
        {"no_parameter", {}, USAGE, 1},
        {"blank_tail", {"   "}, USAGE, 1},
        {"two_parameters", {"A.VOC", "B.VOC"}, USAGE, 1},
        {"two_in_one_argument", {"A.VOC B.VOC"}, USAGE, 1},
        {"spaces_around_one_parameter", {"   A.VOC   "}, CRLF, 0},
        {"tab_stays_inside_the_parameter", {"A.VOC\tX"}, CRLF + "Marker: 5" + CRLF, 0, false},
        {"missing_file", {"NONE.VOC"}, "Sorry, can't find file NONE.VOC", 1},
        {"missing_directory", {"nodir/A.VOC"}, "Sorry, can't find file nodir/A.VOC", 1},
        {"names_keep_their_case", {"a.voc"}, "Sorry, can't find file a.voc", 1, false},
    };
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> command_line_files() {
    // A.VOC holds only a terminator and prints a bare line end. The file with the tab in its name
    // holds a marker, so "Marker: 5" proves that the full name was opened and not just the part
    // before the tab.
    return {
        {"A.VOC", VocBuilder().terminator().take()},
        {"B.VOC", VocBuilder().terminator().take()},
        {"A.VOC\tX", VocBuilder().marker(5).terminator().take()},
    };
}

// Each case gives the bytes, the condition's line, the reason line if there is one, and the
// operations from the innermost out. In this table the CONSTRAINT_ERROR cases have a reason and
// the others have none.
std::vector<FailureCase> failure_cases() {
    // The condition depends on where the file ends: at a type byte, in samples or in text it is
    // DATA_ERROR, but in a length, time constant, pack or marker value it is STATUS_ERROR. The
    // value in a reason is the one that broke the range: offset 20 gives 20 - 26 = -6, time
    // constant 226 gives 1000000 / 30 = 33333, and text lengths 0 and 20002 give -1 and 20001, one
    // being taken off for the closing NUL. Sound length 12 promises 10 samples after time constant
    // and pack, and only 3 follow.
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

// Checks that the lines from `at` on are exactly the given operations, innermost first. The line
// numbers only have to be positive, so edits to the program do not break the cases; they are
// returned for callers that want to compare them.
std::vector<long> check_operations(const std::vector<std::string>& lines, std::size_t at, const std::vector<std::string>& ops) {
    std::vector<long> numbers;
    EXPECT_EQ(lines.size(), at + ops.size()) << "report lines after the condition";
    // A wrong count is reported above without ending the test, so the loop has to stop at the
    // shorter of the two lists.
    for (std::size_t i = 0; i < ops.size() && at + i < lines.size(); ++i) {
        const std::string& line = lines[at + i];
        // The first line names the place of the error and the later ones the calls that led there,
        // so their wording differs.
        const std::string prefix = i == 0 ? "On Line Number " : "Called from line number ";
        numbers.push_back(number_after(line, prefix, " In "));
        EXPECT_GT(numbers.back(), 0);
        const std::string expected_tail = " In " + ops[i];
        // The name must close the line: "VOC_IO.READ" must not pass for "VOC_IO.READ.THIS_2". The
        // size is tested first because the subtraction would wrap on a shorter line.
        EXPECT_TRUE(line.size() >= expected_tail.size() && line.compare(line.size() - expected_tail.size(), std::string::npos, expected_tail) == 0)
            << line << " should end with" << expected_tail;
    }
    return numbers;
}

// The ASSERT macros return from this function at once, which protects the indexing after them;
// they need it to return void. The caller's test runs on unless it looks for a fatal failure.
void expect_report(const std::string& out, const FailureCase& c) {
    ASSERT_GE(out.size(), 2u);
    // Checked on the raw text, because crlf_lines gives the same lines with or without a final
    // line end.
    EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
    const auto lines = crlf_lines(out);
    // Output written before the failure is skipped: a file that ends after marker 3 has already
    // had that marker described.
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind("** Unhandled", 0) != 0) ++at;
    ASSERT_LT(at, lines.size()) << out;
    EXPECT_EQ(lines[at], c.first_line);
    ++at;
    // Without a reason the operations must follow directly; an unexpected reason line then fails
    // both the count and the prefix check.
    if (c.reason) {
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at], *c.reason);
        ++at;
    }
    check_operations(lines, at, c.operations);
}

// Splits at CR LF pairs only, so a lone CR or LF stays in its line. "a\r\nb\r\n" gives "a" and
// "b", "\r\nx" gives an empty line and "x", and an empty text gives no line.
std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // Keeps a last line that has no line end, but adds no empty one when the text closes
            // with CR LF.
            if (start < text.size()) lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

}  // namespace player_cases
