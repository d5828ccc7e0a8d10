// VORPA.EXE's speaker in DOSBox, captured with DOSBox's own hotkey, against
// vorpa's render of the same file on Linux: each sound and each silence
// lasts as long, to 5 ms.
#include <gtest/gtest.h>

#include <thread>

#include "tests/dos/dosbox.hpp"
#include "tests/dos/speaker_stretches.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/sound_file.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using dos_tests::DosDrive;
using dos_tests::Dosbox;
using dos_tests::describe;
using dos_tests::stretches;
using test_support::VocBuilder;
using namespace std::chrono_literals;

// A 2 kHz tone at 8000 samples per second (a quarter of the rate), small
// enough that the player's sample preparation does not clip it.
std::vector<std::uint8_t> tone(std::size_t count) {
    constexpr std::array<std::uint8_t, 4> PERIOD{128, 138, 128, 118};
    std::vector<std::uint8_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = PERIOD[i % PERIOD.size()];
    return samples;
}

// Level codes as they come in a packed block, two per byte: the line
// between full on and off at every sample, with no preparation to wait for.
std::vector<std::uint8_t> packed_tone(std::size_t bytes) { return std::vector<std::uint8_t>(bytes, 0xF7); }

// Sound, silence, packed sound at another rate, silence, packed sound, then
// at once a block of three chunks (20000, 20000 and 5000 samples). Each
// silence is followed by a packed block, so that it ends when its time is
// up, not when the next block has been prepared as well.
std::vector<std::uint8_t> clip() {
    return VocBuilder()
        .sound(131, 0, tone(2000))
        .silence(2399, 131)
        .sound(166, 1, packed_tone(2000))
        .silence(3999, 131)
        .sound(131, 1, packed_tone(1000))
        .sound(131, 0, tone(45000))
        .terminator()
        .take();
}

TEST(DosSpeaker, SoundsAndSilencesLastAsInTheLinuxRender) {
    const auto bytes = clip();
    DosDrive d;
    d.copy_program("VORPA.EXE");
    d.write("CLIP.VOC", bytes);
    d.line("echo ready > READY.TXT");
    d.line("pause");
    d.line("VORPA.EXE CLIP.VOC > OUT.TXT");
    d.record_exit_code("CLIP");
    d.line("echo done > DONE.TXT");
    d.line("pause");
    Dosbox box(d, {.display = true, .time_limit = 180s});
    ASSERT_TRUE(box.wait_for_file("READY.TXT", 60s)) << box.log();
    box.key("ctrl+F6");  // capture on
    box.key("space");
    ASSERT_TRUE(box.wait_for_file("DONE.TXT", 120s)) << box.log();
    box.key("ctrl+F6");  // capture off
    box.key("space");
    ASSERT_TRUE(box.wait_for_end()) << box.log();
    EXPECT_EQ(d.exit_codes()["CLIP"], 0);
    const auto files = box.captures();
    ASSERT_EQ(files.size(), 1u) << box.log();
    const auto dos = stretches(sound_tests::read_sound_file(files[0]));

    test_support::TempDir dir;
    dir.write("CLIP.VOC", bytes);
    test_support::RunOptions o;
    o.cwd = dir.path();
    o.env.emplace_back("VORPA_AUDIO", "file:" + (dir / "clip.wav").string());
    o.env.emplace_back("VORPA_SPEAKER", "line");
    const auto linux_run = test_support::run(test_support::program("vorpa"), {"CLIP.VOC"}, o);
    ASSERT_EQ(linux_run.exit_code, 0) << linux_run.err;
    const auto host = stretches(sound_tests::read_sound_file(dir / "clip.wav"));

    std::cout << "DOSBox:" << describe(dos) << "\nLinux: " << describe(host) << "\n";
    // Linux: sound, silence, sound, silence, then the last packed block and
    // the three chunks as one sound.
    ASSERT_EQ(host.size(), 5u) << describe(host);
    // DOSBox: the same, with a pause before each chunk while it is read and
    // prepared (20000, 20000 and 5000 samples); one shorter than the 1 ms
    // windows goes unseen.
    ASSERT_GE(dos.size(), 5u) << describe(dos);
    ASSERT_LE(dos.size(), 11u) << describe(dos);
    ASSERT_EQ(dos.size() % 2, 1u) << describe(dos);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(dos[i].seconds, host[i].seconds, 0.005) << "stretch " << i;
    double sounds = 0;
    std::string pauses;
    for (std::size_t i = 4; i < dos.size(); ++i) {
        if (dos[i].sound) {
            sounds += dos[i].seconds;
        } else {
            pauses += " " + std::to_string(dos[i].seconds * 1000) + " ms";
        }
    }
    EXPECT_NEAR(sounds, host[4].seconds, 0.005);
    std::cout << "pauses before the chunks in DOSBox:" << pauses << "\n";
}

}  // namespace
