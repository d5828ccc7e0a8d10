// Clips that kobalt-make clip makes, played by VORPA.EXE in DOSBox: the
// same description lines and exit code as the Linux player's, the text
// block naming the source and every chunk of the sound.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "tests/dos/dosbox.hpp"
#include "tests/maker/clip_fixtures.hpp"
#include "tests/player/vorpa_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct Made {
    std::string dos_name;
    std::string rate;
    double seconds;
};

TEST(DosClip, PlaysWithTheLinuxPlayersDescriptions) {
    const test_support::TempDir work;
    dos_tests::DosDrive d;
    d.copy_program("VORPA.EXE");
    // 12000 samples in one chunk; 26500 in two.
    const std::vector<Made> clips{{"CLIP8.VOC", "8000", 1.5}, {"CLIP22.VOC", "22050", 1.2}};
    std::map<std::string, std::string> linux_out;
    for (const Made& m : clips) {
        const auto frames = static_cast<std::size_t>(m.seconds * 16000);
        clip_tests::write_sound(work / "speech.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16000, 1, frames,
                                [](std::size_t i, int) { return clip_tests::speechlike(i, 16000); });
        const auto made = clip_tests::make_clip({"speech.wav", m.dos_name, "--rate", m.rate}, work.path());
        ASSERT_EQ(made.exit_code, 0) << made.err;
        d.write(m.dos_name, test_support::read_file(work / m.dos_name));
        const auto played = player_tests::run_vorpa(work, {m.dos_name});
        ASSERT_EQ(played.exit_code, 0);
        linux_out[m.dos_name] = played.out;
        d.line("VORPA.EXE " + m.dos_name + " > " + m.dos_name.substr(0, m.dos_name.find('.')) + ".TXT");
        d.record_exit_code(m.dos_name.substr(0, m.dos_name.find('.')));
    }
    dos_tests::Dosbox box(d, {.display = false, .cycles = "fixed 50000", .cputype = "386", .time_limit = std::chrono::seconds(120)});
    ASSERT_TRUE(box.wait_for_end()) << box.log();
    const auto codes = d.exit_codes();
    for (const Made& m : clips) {
        const std::string stem = m.dos_name.substr(0, m.dos_name.find('.'));
        EXPECT_EQ(d.read(stem + ".TXT"), linux_out[m.dos_name]) << m.dos_name;
        EXPECT_EQ(codes.at(stem), 0) << m.dos_name;
        EXPECT_NE(linux_out[m.dos_name].find("speech.wav, made by kobalt-make clip"), std::string::npos);
    }
    // The longer clip is read in two chunks: its sound block, then a
    // continuation block (each block at most one chunk).
    const std::string& two_chunks = linux_out["CLIP22.VOC"];
    const std::size_t first = two_chunks.find("\r\nSound: ");
    ASSERT_NE(first, std::string::npos) << two_chunks;
    EXPECT_NE(two_chunks.find(" Hz, UNPACKED\r\nSound: ", first), std::string::npos) << two_chunks;
}

}  // namespace
