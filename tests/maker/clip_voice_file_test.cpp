// The clip's voice-file reader on files built byte by byte: what it takes
// from each kind of block, what it reads of a file cut short (with a
// warning), and what it refuses; the writer refuses a text the player would.
#include <gtest/gtest.h>

#include <functional>

#include "maker/clip/voc_writer.hpp"
#include "maker/clip/voice_file_reader.hpp"
#include "maker/host.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using maker::clip::read_voice_file;
using maker::clip::VoiceFileSound;
using test_support::VocBuilder;

// One stretch as the reader should give it: its rate, its samples' count
// (or silence's), and the first sample's value.
struct Stretch {
    double rate_hz;
    std::size_t samples;
    std::uint64_t silent;
    float first;
};

struct Read {
    const char* name;
    std::vector<std::uint8_t> file;
    std::vector<Stretch> stretches;
    std::string warning;  // in the first warning, or empty for none
};

void PrintTo(const Read& c, std::ostream* os) { *os << c.name; }

std::vector<std::uint8_t> le16(std::int16_t v) {
    return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)};
}

std::vector<Read> read_cases() {
    // The later format's block: 22050 Hz, 16 bits, 2 channels, codec 4; left 0.5, right -0.25.
    std::vector<std::uint8_t> typed{0x22, 0x56, 0, 0, 16, 2, 4, 0, 0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        for (const std::int16_t v : {std::int16_t{16384}, std::int16_t{-8192}}) {
            const auto b = le16(v);
            typed.insert(typed.end(), b.begin(), b.end());
        }
    }
    // An extended block: stereo at 22050 Hz (256000000 / (65536 - 59731) / 2), then its sound block.
    std::vector<std::uint8_t> extended = le16(static_cast<std::int16_t>(59731));
    extended.push_back(0), extended.push_back(1);
    return {
        {"sound_and_continuation_in_one_stretch",
         VocBuilder().sound(131, 0, {192, 128}).continuation({64}).terminator().take(), {{8000, 3, 0, 0.5f}}, ""},
        {"silence_between_two_rates",
         VocBuilder().sound(131, 0, {0}).silence(99, 131).sound(156, 0, {255, 255}).terminator().take(),
         {{8000, 1, 0, -1.0f}, {8000, 0, 100, 0}, {10000, 2, 0, 127.0f / 128}}, ""},
        {"markers_texts_and_repeats_passed_over",
         VocBuilder().text("x").start_repeat(3).marker(9).sound(131, 0, {128}).end_repeat().terminator().take(),
         {{8000, 1, 0, 0}}, ""},
        {"typed_16_bit_stereo_mixed", VocBuilder().block(9, static_cast<std::uint32_t>(typed.size()), typed).terminator().take(),
         {{22050, 3, 0, 0.125f}}, ""},
        {"extended_stereo_mixed",
         VocBuilder().block(8, 4, extended).sound(0, 0, {255, 1, 200, 56}).terminator().take(),
         {{256000000.0 / (65536 - 59731) / 2, 2, 0, 0}}, ""},
        {"a_block_running_past_the_end", VocBuilder().byte(1).length24(10).byte(131).byte(0).raw({1, 2, 3}).take(),
         {{8000, 3, 0, -127.0f / 128}}, "block 1's length runs past the end of the file"},
        {"no_terminator", VocBuilder().sound(131, 0, {128, 128}).take(), {{8000, 2, 0, 0}}, "without a terminator"},
        {"offset_past_a_gap", VocBuilder::with_header(30, 0x0114, 0x111F).raw({9, 9, 9, 9}).sound(131, 0, {128}).terminator().take(),
         {{8000, 1, 0, 0}}, ""},
    };
}

class ClipVoiceFileReads : public testing::TestWithParam<Read> {};

TEST_P(ClipVoiceFileReads, EachStretchAtItsRate) {
    const VoiceFileSound sound = read_voice_file(GetParam().file, "in.voc", 600);
    ASSERT_EQ(sound.segments.size(), GetParam().stretches.size());
    for (std::size_t i = 0; i < sound.segments.size(); ++i) {
        const auto& got = sound.segments[i];
        const auto& want = GetParam().stretches[i];
        EXPECT_NEAR(got.rate_hz, want.rate_hz, 1e-6) << i;
        EXPECT_EQ(got.samples.size(), want.samples) << i;
        EXPECT_EQ(got.silent_samples, want.silent) << i;
        if (!got.samples.empty()) {
            EXPECT_FLOAT_EQ(got.samples[0], want.first) << i;
        }
    }
    if (GetParam().warning.empty()) {
        EXPECT_TRUE(sound.warnings.empty()) << sound.warnings[0];
    } else {
        ASSERT_FALSE(sound.warnings.empty());
        EXPECT_TRUE(sound.warnings[0].starts_with("in.voc: ")) << sound.warnings[0];
        EXPECT_NE(sound.warnings[0].find(GetParam().warning), std::string::npos) << sound.warnings[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ClipVoiceFileReads, testing::ValuesIn(read_cases()),
                         [](const testing::TestParamInfo<Read>& i) { return std::string(i.param.name); });

struct Refused {
    const char* name;
    std::vector<std::uint8_t> file;
    std::string fault;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class ClipVoiceFileRefuses : public testing::TestWithParam<Refused> {};

TEST_P(ClipVoiceFileRefuses, NamingTheFileAndTheFault) {
    try {
        read_voice_file(GetParam().file, "in.voc", 600);
        ADD_FAILURE() << "read";
    } catch (const maker::Refusal& refused) {
        const std::string what = refused.what();
        EXPECT_TRUE(what.starts_with("in.voc: ")) << what;
        EXPECT_NE(what.find(GetParam().fault), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ClipVoiceFileRefuses,
    testing::Values(
        Refused{"shorter_than_its_header", {'C', 'r', 'e'}, "not a voice file"},
        Refused{"wrong_check_word", VocBuilder::with_header(26, 0x010A, 0x1128).terminator().take(), "check word"},
        Refused{"offset_inside_the_header", VocBuilder::with_header(20, 0x010A, 0x1129).terminator().take(), "offset 20"},
        Refused{"continuation_first", VocBuilder().continuation({1, 2}).terminator().take(), "before any sound block"},
        Refused{"packed_samples", VocBuilder().sound(131, 2, {1, 2}).terminator().take(), "packed samples (pack 2)"},
        Refused{"sound_without_its_fields", VocBuilder().block(1, 1, {131}).terminator().take(), "too short"},
        Refused{"rate_of_a_megahertz", VocBuilder().sound(255, 0, {1, 2}).terminator().take(), "1000000 Hz"},
        Refused{"codec_not_read", VocBuilder().block(9, 12, {0x40, 0x1F, 0, 0, 4, 1, 2, 0, 0, 0, 0, 0}).terminator().take(),
                "codec 2 at 4 bits"},
        Refused{"no_channels", VocBuilder().block(9, 12, {0x40, 0x1F, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0}).terminator().take(),
                "no channels"},
        // 36 silences of 16.8 s are 604 s: refused at the last, before any sample is made.
        Refused{"longer_than_the_limit",
                [] {
                    VocBuilder b;
                    for (int i = 0; i < 36; ++i) b.silence(65535, 0);
                    return b.terminator().take();
                }(),
                "longer than the 10 minutes"}),
    [](const testing::TestParamInfo<Refused>& i) { return std::string(i.param.name); });

// The blocks a sound is cut into: a sound block, then continuation blocks
// of exactly the lengths asked for, as the player's reader takes them.
TEST(ClipVoiceFileWriter, CutsASoundWhereAsked) {
    const std::vector<std::uint8_t> samples{1, 2, 3, 4, 5};
    const std::vector<std::size_t> blocks{3, 2};
    EXPECT_EQ(maker::clip::VoiceFileWriter().sound(131, samples, blocks).finish(),
              VocBuilder().sound(131, 0, {1, 2, 3}).continuation({4, 5}).terminator().take());
    const struct {
        const char* name;
        std::vector<std::size_t> blocks;
    } refused[] = {{"short", {3, 1}}, {"long", {3, 3}}, {"an empty block", {3, 0, 2}}, {"none for samples", {}},
                   {"past the length field", {5, 0xFFFFFF}}};
    for (const auto& r : refused) {
        EXPECT_THROW(maker::clip::VoiceFileWriter().sound(131, samples, r.blocks), std::invalid_argument) << r.name;
    }
    // No samples: a sound block of none, as without blocks.
    EXPECT_EQ(maker::clip::VoiceFileWriter().sound(131, {}, std::vector<std::size_t>{}).finish(),
              maker::clip::VoiceFileWriter().sound(131, {}).finish());
}

// The player reads a text of up to 20000 characters, ended by the first NUL.
TEST(ClipVoiceFileWriter, RefusesATextThePlayerWouldNotRead) {
    EXPECT_NO_THROW(maker::clip::VoiceFileWriter().text(std::string(20000, 'x')));
    EXPECT_THROW(maker::clip::VoiceFileWriter().text(std::string(20001, 'x')), std::invalid_argument);
    EXPECT_THROW(maker::clip::VoiceFileWriter().text(std::string("a\0b", 3)), std::invalid_argument);
}

}  // namespace
