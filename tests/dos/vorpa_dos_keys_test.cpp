// VORPA.EXE and the keyboard in DOSBox: a key waiting on standard input cuts
// every silence short, and a break key during a sound ends the player with
// exit code 1 and the speaker off. DOSBox 0.74 makes no Ctrl-Break of any
// key (its Pause key with Ctrl reaches it as an unmapped Break), so the key
// sent is Ctrl-C, DOS's other break key, which ends the player the same way.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "tests/dos/dosbox.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using dos_tests::DosDrive;
using dos_tests::Dosbox;
using test_support::VocBuilder;
using namespace std::chrono_literals;

TEST(DosKeys, AWaitingKeyCutsEverySilenceShort) {
    // 40 silences of 16.8 s each: eleven minutes unless each is cut short.
    VocBuilder file;
    for (int i = 0; i < 40; ++i) file.silence(65535, 0);
    const auto bytes = file.terminator().take();
    DosDrive d;
    d.copy_program("VORPA.EXE");
    d.write("LONG.VOC", bytes);
    d.write_text("KEY.TXT", "x");
    d.line("VORPA.EXE LONG.VOC < KEY.TXT > OUT.TXT");
    d.record_exit_code("LONG");
    Dosbox box(d, {.time_limit = 120s});
    ASSERT_TRUE(box.wait_for_end()) << "the silences were not cut short";
    EXPECT_EQ(d.exit_codes()["LONG"], 0);
    // The same descriptions as on Linux, where the waiting key cuts them short too.
    test_support::TempDir dir;
    dir.write("LONG.VOC", bytes);
    dir.write("KEY.TXT", "x");
    test_support::RunOptions o;
    o.cwd = dir.path();
    o.env.emplace_back("VORPA_AUDIO", "none");
    o.stdin_file = dir / "KEY.TXT";
    const auto linux_run = test_support::run(test_support::program("vorpa"), {"LONG.VOC"}, o);
    EXPECT_EQ(d.read("OUT.TXT"), linux_run.out);
}

TEST(DosKeys, ABreakKeyDuringASoundEndsWithExitCode1AndTheSpeakerOff) {
    // Three sounds of 11.5 s each at 3906 Hz.
    VocBuilder file;
    for (int i = 0; i < 3; ++i) file.sound_of_length(0, 0, 45000, 0x80);
    DosDrive d;
    d.copy_program("VORPA.EXE");
    d.copy_program("PORT61.EXE");
    d.write("LONG.VOC", file.terminator().take());
    d.line("echo go > GO.TXT");
    d.line("VORPA.EXE LONG.VOC > OUT.TXT");
    d.line("echo ended > ENDED.TXT");
    d.record_exit_code("LONG");
    d.line("PORT61.EXE");
    d.record_exit_code("PORT61");
    // Again with the stack measured: the keyboard's interrupt and the break on top of a sound.
    d.copy_program("VORPASTK.EXE");
    d.line("echo go > GO2.TXT");
    d.line("VORPASTK.EXE LONG.VOC > NUL");
    d.line("echo ended > ENDED2.TXT");
    Dosbox box(d, {.display = true, .time_limit = 120s});
    for (const auto& [go, ended] : {std::pair{"GO.TXT", "ENDED.TXT"}, std::pair{"GO2.TXT", "ENDED2.TXT"}}) {
        ASSERT_TRUE(box.wait_for_file(go, 60s)) << box.log();
        // Inside the first sound (11.5 s) or, on a slow machine, a later one.
        std::this_thread::sleep_for(3s);
        // A key that X loses (seldom, on a loaded machine) is sent again.
        bool seen = false;
        for (int attempt = 0; attempt < 3 && !seen; ++attempt) {
            box.key("ctrl+c");
            seen = box.wait_for_file(ended, 8s);
        }
        ASSERT_TRUE(seen) << "the player did not end on the break key\n" << box.log();
    }
    ASSERT_TRUE(box.wait_for_end()) << box.log();
    const auto codes = d.exit_codes();
    EXPECT_EQ(codes.at("LONG"), 1);
    EXPECT_EQ(codes.at("PORT61"), 0) << "speaker gate or line left on";
    // Ended during a sound: some descriptions, not all nine, and no line end after the last.
    const std::string out = d.read("OUT.TXT");
    const std::string chunk = "\r\nSound: 20000 bytes at 3906 Hz, UNPACKED";
    ASSERT_EQ(out.rfind(chunk, 0), 0u) << out;
    EXPECT_LT(out.size(), 9 * chunk.size()) << out;
    EXPECT_NE(out.substr(out.size() - 2), "\r\n") << out;
    // "free N of M"
    std::istringstream log(d.read("STACK.LOG"));
    std::string word;
    long free_bytes = 0;
    ASSERT_TRUE(log >> word >> free_bytes);
    EXPECT_GE(free_bytes, 4096);
    std::cout << "stack with a break during a sound: " << free_bytes << " bytes never touched\n";
}

}  // namespace
