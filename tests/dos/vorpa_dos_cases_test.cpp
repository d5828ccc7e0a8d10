// VORPA.EXE in DOSBox against the same cases and expected bytes as vorpa on
// Linux: every case runs in one DOSBox start, then each is checked. The
// failure reports must also match the Linux build's byte for byte (same
// line numbers), and the stack keeps at least 4 KB free on every path.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "tests/dos/dosbox.hpp"
#include "tests/player/vorpa_cases.hpp"
#include "tests/support/run_program.hpp"

namespace {

using dos_tests::DosDrive;
using dos_tests::Dosbox;
using player_cases::CommandLineCase;
using player_cases::FailureCase;
using player_cases::OutputCase;

// Gives names such as F007.VOC from 'F', 7 and ".VOC", which fit DOS's 8.3 form. setw holds for
// the next output alone, so the padding reaches i and not the extension.
std::string numbered(char kind, std::size_t i, const char* extension) {
    std::ostringstream s;
    s << kind << std::setw(3) << std::setfill('0') << i << extension;
    return s.str();
}

// Each argument gets its own leading space, so the result goes straight after a program name; no
// arguments give an empty string. Nothing is quoted.
std::string joined(const std::vector<std::string>& args) {
    std::string tail;
    for (const auto& a : args) tail += " " + a;
    return tail;
}

// Paths taken with the measuring build: the biggest blocks, the longest
// chains of operations, the report.
const std::vector<std::string> measured_outputs{"sound_45000_in_three_chunks", "continuation_keeps_rate_and_pack",
                                                "text_of_20000_characters", "silence_fractions"};

// What the tests share after the batch: drive gives them the output files, and codes maps a name
// without extension, such as O003, to its exit code. ended stays false if DOSBox did not finish in
// time, so the tests check it before they use the rest.
struct BatchRun {
    std::unique_ptr<DosDrive> drive;
    std::map<std::string, int> codes;
    bool ended = false;
    double seconds = 0;
};

// The static local runs the lambda on the first call, and later calls in the same process get the
// same result. The batch lines are queued on the drive first; then the Dosbox object is made, and
// the exit codes are collected after the wait for its end.
BatchRun& the_run() {
    static BatchRun run = [] {
        BatchRun r;
        r.drive = std::make_unique<DosDrive>();
        DosDrive& d = *r.drive;
        d.copy_program("VORPA.EXE");
        d.copy_program("VORPASTK.EXE");
        const auto outputs = player_cases::output_cases();
        // The index i is the link to the tests: F003.VOC, O003.TXT and code O003 belong to output
        // case 3, which the test finds again with GetParam().
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            d.write(numbered('F', i, ".VOC"), outputs[i].file);
            d.line("VORPA.EXE " + numbered('F', i, ".VOC") + " > " + numbered('O', i, ".TXT"));
            d.record_exit_code(numbered('O', i, ""));
        }
        const auto failures = player_cases::failure_cases();
        for (std::size_t i = 0; i < failures.size(); ++i) {
            d.write(numbered('B', i, ".VOC"), failures[i].file);
            d.line("VORPA.EXE " + numbered('B', i, ".VOC") + " > " + numbered('R', i, ".TXT"));
            d.record_exit_code(numbered('R', i, ""));
        }
        std::filesystem::create_directory(d / "CMD");
        for (const auto& [name, bytes] : player_cases::command_line_files()) {
            if (name.find('\t') == std::string::npos) d.write("CMD/" + name, bytes);
        }
        d.line("cd CMD");
        const auto tails = player_cases::command_line_cases();
        for (std::size_t i = 0; i < tails.size(); ++i) {
            // Skipping leaves a gap in the C numbers but keeps each number equal to the case's
            // index.
            if (!tails[i].applies_on_dos) continue;
            d.line("..\\VORPA.EXE" + joined(tails[i].args) + " > ..\\" + numbered('C', i, ".TXT"));
            d.record_exit_code(numbered('C', i, ""));
        }
        d.line("cd ..");
        // The stack: every failure, the measured outputs, the usage message.
        for (std::size_t i = 0; i < failures.size(); ++i) d.line("VORPASTK.EXE " + numbered('B', i, ".VOC") + " > NUL");
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            for (const auto& m : measured_outputs) {
                if (m == outputs[i].name) d.line("VORPASTK.EXE " + numbered('F', i, ".VOC") + " > NUL");
            }
        }
        d.line("VORPASTK.EXE > NUL");
        // Under DOS 1 (DOSBox's VER SET), with the first well-formed file.
        d.line("ver set 1 0");
        d.line("VORPA.EXE " + numbered('F', 0, ".VOC") + " > OLDDOS.TXT");
        d.record_exit_code("OLDDOS");
        d.line("ver set 5 0");
        Dosbox box(d);
        r.ended = box.wait_for_end();
        r.seconds = box.elapsed().count();
        r.codes = d.exit_codes();
        return r;
    }();
    return run;
}

class DosOutput : public testing::TestWithParam<std::size_t> {};

TEST_P(DosOutput, WritesTheSameBytesAsOnLinux) {
    BatchRun& r = the_run();
    ASSERT_TRUE(r.ended) << "DOSBox did not end in time";
    const OutputCase c = player_cases::output_cases()[GetParam()];
    EXPECT_EQ(r.drive->read(numbered('O', GetParam(), ".TXT")), c.expected) << c.name;
    EXPECT_EQ(r.codes[numbered('O', GetParam(), "")], 0) << c.name;
}

// The range is fixed when the tests are registered and the cases are fetched anew in each test, so
// output_cases() has to return the same order every time. GoogleTest also needs the names to be
// unique, made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, DosOutput, testing::Range<std::size_t>(0, player_cases::output_cases().size()),
                         [](const auto& info) { return std::string(player_cases::output_cases()[info.param].name); });

class DosFailure : public testing::TestWithParam<std::size_t> {};

TEST_P(DosFailure, ReportsAsTheLinuxBuildDoes) {
    BatchRun& r = the_run();
    ASSERT_TRUE(r.ended) << "DOSBox did not end in time";
    const FailureCase c = player_cases::failure_cases()[GetParam()];
    const std::string out = r.drive->read(numbered('R', GetParam(), ".TXT"));
    player_cases::expect_report(out, c);
    EXPECT_EQ(r.codes[numbered('R', GetParam(), "")], 5);
    // The same commit's Linux build: the same report, line numbers included.
    test_support::TempDir dir;
    // The file is called BAD.VOC here and B000.VOC or the like under DOS, so the comparison below
    // would fail on a report that held the file's name.
    dir.write("BAD.VOC", c.file);
    test_support::RunOptions o;
    o.cwd = dir.path();
    o.env.emplace_back("VORPA_AUDIO", "none");
    const auto linux_run = test_support::run(test_support::program("vorpa"), {"BAD.VOC"}, o);
    EXPECT_EQ(out, linux_run.out);
}

INSTANTIATE_TEST_SUITE_P(MalformedFiles, DosFailure, testing::Range<std::size_t>(0, player_cases::failure_cases().size()),
                         [](const auto& info) { return std::string(player_cases::failure_cases()[info.param].name); });

class DosCommandLine : public testing::TestWithParam<std::size_t> {};

TEST_P(DosCommandLine, ChecksItsParameterFirst) {
    const CommandLineCase c = player_cases::command_line_cases()[GetParam()];
    // Comes before the_run(), so a skipped case does not start DOSBox by itself; it also has no
    // output file to read.
    if (!c.applies_on_dos) GTEST_SKIP() << "DOS names ignore case and hold no tabs";
    BatchRun& r = the_run();
    ASSERT_TRUE(r.ended) << "DOSBox did not end in time";
    EXPECT_EQ(r.drive->read(numbered('C', GetParam(), ".TXT")), c.expected);
    EXPECT_EQ(r.codes[numbered('C', GetParam(), "")], c.exit_code);
}

INSTANTIATE_TEST_SUITE_P(Tails, DosCommandLine, testing::Range<std::size_t>(0, player_cases::command_line_cases().size()),
                         [](const auto& info) { return std::string(player_cases::command_line_cases()[info.param].name); });

TEST(DosVersion, DosOlderThan2IsRefusedWithItsMessage) {
    BatchRun& r = the_run();
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.drive->read("OLDDOS.TXT"), "** This Program Requires MS-DOS 2.0 or newer\r\n");
    // DOS 1 ends a program without an exit code.
    EXPECT_EQ(r.codes["OLDDOS"], 0);
}

// "free NNNNN of NNNNN" per measured run: untouched stack bytes, interrupts
// that came during the run included.
TEST(DosStack, AtLeast4KBStayFreeOnEveryPath) {
    BatchRun& r = the_run();
    ASSERT_TRUE(r.ended);
    std::istringstream log(r.drive->read("STACK.LOG"));
    std::string word;
    long free_bytes = 0;
    long room = 0;
    // Starts at 1048576, above what a 64 KB stack segment can hold, so the first run's figure
    // replaces it.
    long least = 1 << 20;
    int runs = 0;
    // Takes a word, a number, a word, a number: "free 5000 of 16000" sets free_bytes to 5000 and
    // room to 16000. The loop ends at the end of the log or at the first entry that does not fit.
    while (log >> word >> free_bytes >> word >> room) {
        ++runs;
        least = std::min(least, free_bytes);
        EXPECT_GE(free_bytes, 4096) << "run " << runs;
    }
    // An empty or short log would pass the loop without a failure, so the number of runs is
    // checked too.
    EXPECT_GT(runs, 30);
    std::cout << "stack: at least " << least << " of " << room << " bytes never touched in " << runs << " runs; DOSBox ran "
              << r.seconds << " s\n";
}

}  // namespace
