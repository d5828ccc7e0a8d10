// With no terminal at all (no controlling terminal; standard input, output
// and error redirected) and no sound device: the player plays in silence at
// its pace, the screen programs refuse with a message and exit code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::RunOptions;
using test_support::TempDir;
using test_support::VocBuilder;

RunOptions detached(const TempDir& dir) {
    RunOptions o;
    o.without_terminal = true;
    o.cwd = dir.path();
    // The sound device, which these machines do not have, and any display
    // or screen setting of the machine's own.
    o.unset_env = {"VORPA_AUDIO", "DISPLAY", "WAYLAND_DISPLAY", "KOBALT_SCREEN"};
    return o;
}

TEST(NoTerminal, ThePlayerPlaysInSilenceAndSaysNothingOnStandardError) {
    const TempDir dir;
    dir.write("CLIP.VOC", VocBuilder().sound(131, 0, std::vector<std::uint8_t>(2400, 0x80)).silence(799, 131).terminator().take());
    const auto r = test_support::run(test_support::program("vorpa"), {"CLIP.VOC"}, detached(dir));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "\r\nSound: 2400 bytes at 8000 Hz, UNPACKED\r\nSilence: 0.0999 s\r\n");
    EXPECT_EQ(r.err, "");
    // 0.3 s of sound and 0.1 s of silence, in real time.
    EXPECT_GE(r.elapsed.count(), 0.35);
}

struct ScreenProgram {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    std::optional<std::string> stdin_text;
    std::optional<std::string> screen_setting = {};  // KOBALT_SCREEN
    const char* message_part = "terminal";
};

void PrintTo(const ScreenProgram& p, std::ostream* os) { *os << p.name; }

class NoTerminalScreen : public testing::TestWithParam<ScreenProgram> {};

TEST_P(NoTerminalScreen, IsRefusedWithAMessageAndExitCode1) {
    const TempDir dir;
    dir.write("TEXT.TXT", "a line\r\n");
    dir.write("KOBALT.DAT", VocBuilder().terminator().bytes());
    fs::copy_file(test_support::program("vorpa"), dir / "KOBALT.OVR");
    RunOptions o = detached(dir);
    o.stdin_text = GetParam().stdin_text;
    if (GetParam().screen_setting) o.env = {{"KOBALT_SCREEN", *GetParam().screen_setting}};
    const auto r = test_support::run(test_support::program(GetParam().program), GetParam().args, o);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(GetParam().message_part), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(std::string(GetParam().program) + ": "), 0u) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::exists(dir / "KOBALT.OVR"));
    EXPECT_FALSE(fs::exists(dir / "VORPA.EXE"));
}

INSTANTIATE_TEST_SUITE_P(Programs, NoTerminalScreen,
                         testing::Values(ScreenProgram{"kview_file", "kview", {"TEXT.TXT"}, {}},
                                         ScreenProgram{"kview_pipe", "kview", {}, "piped text\r\n"},
                                         ScreenProgram{"kobalt_show", "kobalt", {}, {}},
                                         ScreenProgram{"kobalt_short_path", "kobalt", {"a"}, {}},
                                         // A window needs a display; a bad setting is refused first.
                                         ScreenProgram{"kview_window", "kview", {"TEXT.TXT"}, {}, "window", "needs a display"},
                                         ScreenProgram{"kobalt_window", "kobalt", {}, {}, "window", "needs a display"},
                                         ScreenProgram{"kview_bad_setting", "kview", {"TEXT.TXT"}, {}, "windows",
                                                       "KOBALT_SCREEN must be \"terminal\" or \"window\", not \"windows\""},
                                         ScreenProgram{"kobalt_empty_setting_is_unset", "kobalt", {"a"}, {}, "", "terminal"},
                                         ScreenProgram{"kobalt_terminal", "kobalt", {}, {}, "terminal", "terminal"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
