// The voice file kobalt-make clip writes, read by what no one here wrote:
// sox and ffmpeg decode exactly its bytes at its rate and say nothing of
// it beyond what they say of the README's sox-made voice file (sox notes
// every text block it meets); the player describes every block and chunk.
// The clip is a sound block and continuation blocks.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cctype>

#include "maker/clip/voc_format.hpp"
#include "tests/maker/clip_fixtures.hpp"
#include "tests/player/vorpa_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::TempDir;

struct Peered {
    const char* name;
    double seconds;
    int source_rate;
    std::string rate;  // --rate
};

void PrintTo(const Peered& c, std::ostream* os) { *os << c.name; }

std::string shell_quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// A command's standard error, the command's exit code checked.
std::string run_shell(const std::string& command, const std::filesystem::path& errors) {
    const int status = std::system((command + " 2> " + shell_quote(errors)).c_str());
    EXPECT_EQ(status, 0) << command;
    const auto bytes = test_support::read_file(errors);
    // Addresses that ffmpeg puts in its lines ("[voc @ 0x55d...]") differ from run to run.
    std::string said(bytes.begin(), bytes.end());
    for (std::size_t at = said.find("@ 0x"); at != std::string::npos; at = said.find("@ 0x", at + 1)) {
        std::size_t end = at + 4;
        while (end < said.size() && std::isxdigit(static_cast<unsigned char>(said[end]))) ++end;
        said.replace(at, end - at, "@ ADDRESS");
    }
    return said;
}

std::vector<std::uint8_t> bytes_of(const std::filesystem::path& p) { return test_support::read_file(p); }

class ClipPeers : public testing::TestWithParam<Peered> {};

TEST_P(ClipPeers, ReadExactlyItsSamplesWithoutComplaint) {
    const Peered& c = GetParam();
    const TempDir dir;
    const auto frames = static_cast<std::size_t>(c.seconds * c.source_rate);
    clip_tests::write_sound(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.source_rate, 1, frames,
                            [&](std::size_t i, int) { return clip_tests::speechlike(i, c.source_rate); });
    const auto made = clip_tests::make_clip({"in.wav", "out.voc", "--rate", c.rate}, dir.path());
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const auto clip = clip_tests::clip_samples(dir / "out.voc");
    ASSERT_FALSE(clip.bytes.empty());
    // The README's recipe, for what the peers say of any voice file.
    run_shell("sox -D " + shell_quote(dir / "in.wav") + " -t voc -r 8000 -c 1 -b 8 -e unsigned-integer " +
                  shell_quote(dir / "plain.voc"),
              dir / "e");

    const std::string sox_says = run_shell("sox " + shell_quote(dir / "out.voc") + " -t raw -e unsigned-integer -b 8 -c 1 " +
                                               shell_quote(dir / "sox.raw"),
                                           dir / "e");
    EXPECT_EQ(sox_says, "sox WARN voc: VOC TEXT\n");
    EXPECT_EQ(bytes_of(dir / "sox.raw"), clip.bytes);
    EXPECT_EQ(run_shell("sox --i -r " + shell_quote(dir / "out.voc") + " > " + shell_quote(dir / "rate"), dir / "e"),
              sox_says);
    // sox keeps the fraction of 1000000 / (256 - TC) that the player drops.
    const auto rate = bytes_of(dir / "rate");
    EXPECT_NEAR(std::stod(std::string(rate.begin(), rate.end())), clip.rate_hz, 1.0);

    const auto ffmpeg = [&](const std::string& file) {
        return run_shell("ffmpeg -nostdin -v warning -i " + shell_quote(dir / file) + " -f u8 -c:a pcm_u8 -y " +
                             shell_quote(dir / "ffmpeg.raw"),
                         dir / "e");
    };
    const std::string plain_said = ffmpeg("plain.voc");
    EXPECT_EQ(ffmpeg("out.voc"), plain_said);
    EXPECT_EQ(bytes_of(dir / "ffmpeg.raw"), clip.bytes);

    // The player: the text naming the source, then every sample in chunks of
    // 20000 from each block's start.
    const auto played = player_tests::run_vorpa(dir, {"out.voc"});
    ASSERT_EQ(played.exit_code, 0) << played.out;
    std::string expected = "\r\nin.wav, made by kobalt-make clip";
    expected.resize(2 + maker::clip::voc::MAX_TEXT, ' ');
    const std::string rate_text = std::to_string(static_cast<long>(clip.rate_hz));
    for (const std::size_t block : clip.blocks) {
        for (std::size_t left = block; left > 0;) {
            const std::size_t chunk = std::min<std::size_t>(left, 20000);
            expected += "\r\nSound: " + std::to_string(chunk) + " bytes at " + rate_text + " Hz, UNPACKED";
            left -= chunk;
        }
    }
    expected += "\r\n";
    EXPECT_EQ(played.out.size(), expected.size());
    EXPECT_TRUE(played.out == expected) << played.out.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ClipPeers,
    testing::Values(Peered{"speech_at_8000_hz", 2.0, 16000, "8000"},
                    // 17.1 million samples, past what one block's 24-bit length holds.
                    Peered{"past_one_block_at_32258_hz", 530.0, 8000, "32258"}),
    [](const testing::TestParamInfo<Peered>& i) { return std::string(i.param.name); });

}  // namespace
