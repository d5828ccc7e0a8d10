// kobalt-make clip as a user runs it: input it refuses (one line naming the
// file and the fault, exit code 1, nothing written), usage errors (exit
// code 2), and odd but valid input that it makes a clip of, at the rate the
// player really plays, so the clip lasts as long as its source.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <cstdio>

#include "maker/clip/voc_format.hpp"
#include "platform/pc/speaker_ports.hpp"
#include "tests/maker/clip_fixtures.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using clip_tests::make_clip;
using clip_tests::write_sound;
using test_support::TempDir;
using test_support::VocBuilder;

constexpr int WAV_16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr double TIMER_HZ = pc::TIMER_INPUT_HZ;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

void speech_wav(const TempDir& dir, const std::string& name, double seconds = 1.0) {
    write_sound(dir / name, WAV_16, 16000, 1, static_cast<std::size_t>(seconds * 16000),
                [](std::size_t i, int) { return clip_tests::speechlike(i, 16000); });
}

// A WAV header that promises `frames` 8-bit mono frames at `rate`, the file
// as long as that (sparse: no disk taken) but never written.
void sparse_wav(const std::filesystem::path& path, std::uint32_t rate, std::uint32_t frames) {
    std::string h;
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    h += "RIFF", put(36 + frames, 4), h += "WAVEfmt ", put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate, 4),
        put(1, 2), put(8, 2), h += "data", put(frames, 4);
    std::ofstream(path, std::ios::binary).write(h.data(), static_cast<std::streamsize>(h.size()));
    std::filesystem::resize_file(path, h.size() + frames);
}

// ---- Refused ----

struct Refused {
    const char* name;
    // Makes the fixtures in the folder; gives the arguments after "clip".
    std::function<std::vector<std::string>(const TempDir&)> make;
    std::string named;  // what the message names
    std::string fault;  // what it says of it
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

std::vector<Refused> refused_cases() {
    return {
        {"text_named_wav",
         [](const TempDir& d) { d.write("in.wav", "This is not a sound.\n"); return std::vector<std::string>{"in.wav", "out.voc"}; },
         "in.wav", "not a sound file"},
        {"empty_file", [](const TempDir& d) { d.write("in.wav", ""); return std::vector<std::string>{"in.wav", "out.voc"}; },
         "in.wav", "the file is empty"},
        {"no_samples",
         [](const TempDir& d) {
             write_sound(d / "in.wav", WAV_16, 8000, 1, 0, [](std::size_t, int) { return 0.0; });
             return std::vector<std::string>{"in.wav", "out.voc"};
         },
         "in.wav", "holds no samples"},
        {"silence_only",
         [](const TempDir& d) {
             write_sound(d / "in.wav", WAV_16, 8000, 1, 8000, [](std::size_t, int) { return 0.0; });
             return std::vector<std::string>{"in.wav", "out.voc"};
         },
         "in.wav", "holds only silence"},
        // Mixed down, the two channels cancel: a reader that took one channel would make a clip.
        {"channels_that_cancel",
         [](const TempDir& d) {
             write_sound(d / "in.wav", WAV_16, 8000, 2, 8000,
                         [](std::size_t i, int c) { return (c == 0 ? 1 : -1) * clip_tests::speechlike(i, 8000); });
             return std::vector<std::string>{"in.wav", "out.voc"};
         },
         "in.wav", "holds only silence"},
        // 3.5 GB that were never written: reading them would take long and
        // more memory than the test has; refused from the header.
        {"ten_hour_header",
         [](const TempDir& d) {
             sparse_wav(d / "in.wav", 96000, 96000u * 3600 * 10);
             return std::vector<std::string>{"in.wav", "out.voc"};
         },
         "in.wav", "it lasts 10:00:00, longer than the 10 minutes a clip may last"},
        {"missing_file", [](const TempDir&) { return std::vector<std::string>{"none.wav", "out.voc"}; }, "none.wav",
         "cannot open it: No such file or directory"},
        {"folder_as_sound",
         [](const TempDir& d) { std::filesystem::create_directory(d / "in.wav"); return std::vector<std::string>{"in.wav", "out.voc"}; },
         "in.wav", "cannot read it: Is a directory"},
        {"out_in_missing_folder",
         [](const TempDir& d) { speech_wav(d, "in.wav"); return std::vector<std::string>{"in.wav", "none/out.voc"}; },
         "none/out.voc", "cannot write it: No such file or directory"},
        // Unwritable even for root: a folder that is a file, and the kernel's own /proc.
        {"out_under_a_file",
         [](const TempDir& d) {
             speech_wav(d, "in.wav");
             d.write("note.txt", "a file, not a folder\n");
             return std::vector<std::string>{"in.wav", "note.txt/out.voc"};
         },
         "note.txt/out.voc", "cannot write it: Not a directory"},
        {"out_in_proc",
         [](const TempDir& d) { speech_wav(d, "in.wav"); return std::vector<std::string>{"in.wav", "/proc/kobalt-clip.voc"}; },
         "/proc/kobalt-clip.voc", "cannot write it"},
        {"rate_above_the_player",
         [](const TempDir& d) { speech_wav(d, "in.wav"); return std::vector<std::string>{"in.wav", "out.voc", "--rate", "44100"}; },
         "--rate", "44100"},
        {"rate_below_the_player",
         [](const TempDir& d) { speech_wav(d, "in.wav"); return std::vector<std::string>{"in.wav", "out.voc", "--rate=3000"}; },
         "--rate", "3000"},
        {"voice_file_of_packed_samples",
         [](const TempDir& d) {
             d.write("in.voc", VocBuilder().sound(131, 1, {0x12, 0x34, 0x56}).terminator().take());
             return std::vector<std::string>{"in.voc", "out.voc"};
         },
         "in.voc", "packed samples"},
        // 41 silences of 16.8 s: counted before any is made, as the limit asks.
        {"voice_file_too_long",
         [](const TempDir& d) {
             VocBuilder b;
             for (int i = 0; i < 41; ++i) b.silence(65535, 0);
             d.write("in.voc", b.sound(131, 0, {0, 255}).terminator().take());
             return std::vector<std::string>{"in.voc", "out.voc"};
         },
         "in.voc", "longer than the 10 minutes a clip may last"},
        {"voice_file_with_a_wrong_check_word",
         [](const TempDir& d) {
             d.write("in.voc", VocBuilder::with_header(26, 0x010A, 0x1128).sound(131, 0, {0, 255, 0}).terminator().take());
             return std::vector<std::string>{"in.voc", "out.voc"};
         },
         "in.voc", "not a voice file"},
    };
}

class ClipRefuses : public testing::TestWithParam<Refused> {};

TEST_P(ClipRefuses, WithOneLineNamingTheFileAndNothingWritten) {
    const TempDir dir;
    const auto arguments = GetParam().make(dir);
    const auto before = clip_tests::files_in(dir.path());
    const auto r = make_clip(arguments, dir.path());
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const auto lines = lines_of(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_TRUE(lines[0].starts_with("kobalt-make clip: " + GetParam().named + ": ")) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().fault), std::string::npos) << lines[0];
    // No OUT, and no temporary file beside where it would have gone.
    EXPECT_EQ(clip_tests::files_in(dir.path()), before);
    EXPECT_FALSE(std::filesystem::exists("/proc/kobalt-clip.voc"));
}

INSTANTIATE_TEST_SUITE_P(BadInput, ClipRefuses, testing::ValuesIn(refused_cases()),
                         [](const testing::TestParamInfo<Refused>& i) { return std::string(i.param.name); });

// A refused run leaves the clip that was there before as it was.
TEST(ClipRefuses, AndKeepsTheOldOut) {
    const TempDir dir;
    dir.write("in.wav", "");
    dir.write("out.voc", "the old clip");
    const auto r = make_clip({"in.wav", "out.voc"}, dir.path());
    EXPECT_EQ(r.exit_code, 1);
    const auto kept = test_support::read_file(dir / "out.voc");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old clip");
}

// ---- Usage errors ----

struct Misused {
    const char* name;
    std::vector<std::string> arguments;
    std::string says;
};

void PrintTo(const Misused& c, std::ostream* os) { *os << c.name; }

class ClipUsage : public testing::TestWithParam<Misused> {};

TEST_P(ClipUsage, SaysWhatIsWrongAndTheUsage) {
    const TempDir dir;
    speech_wav(dir, "in.wav");
    const auto r = make_clip(GetParam().arguments, dir.path());
    EXPECT_EQ(r.exit_code, 2) << r.err;
    const auto lines = lines_of(r.err);
    ASSERT_EQ(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[0], "kobalt-make clip: " + GetParam().says);
    EXPECT_EQ(lines[1], "usage: kobalt-make clip SOUND OUT.voc [--rate HZ]");
    EXPECT_EQ(clip_tests::files_in(dir.path()), std::vector<std::string>{"in.wav"});
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ClipUsage,
    testing::Values(Misused{"nothing", {}, "SOUND and OUT.voc are needed"},
                    Misused{"no_out", {"in.wav"}, "SOUND and OUT.voc are needed"},
                    Misused{"three_names", {"in.wav", "a.voc", "b.voc"}, "too many names"},
                    Misused{"rate_without_a_number", {"in.wav", "a.voc", "--rate"}, "--rate wants a number of samples a second"},
                    Misused{"rate_not_a_number", {"in.wav", "a.voc", "--rate", "fast"},
                            "--rate wants a number of samples a second, not \"fast\""},
                    Misused{"unknown_option", {"in.wav", "a.voc", "--loud"}, "no option \"--loud\""}),
    [](const testing::TestParamInfo<Misused>& i) { return std::string(i.param.name); });

// ---- Odd but valid input ----

struct Valid {
    const char* name;
    // Makes in.* in the folder; gives its name and how long it sounds.
    std::function<std::pair<std::string, double>(const TempDir&)> make;
    std::string warning;  // a warning it gives, or empty for none
};

void PrintTo(const Valid& c, std::ostream* os) { *os << c.name; }

std::pair<std::string, double> a_sound(const TempDir& d, const std::string& name, int format, int rate, int channels,
                                       double seconds) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    write_sound(d / name, format, rate, channels, frames,
                [&](std::size_t i, int c) { return clip_tests::speechlike(i, rate) * (c + 1.0) / channels; });
    return {name, static_cast<double>(frames) / rate};
}

std::vector<Valid> valid_cases() {
    return {
        {"wav_8_bit", [](const TempDir& d) { return a_sound(d, "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1, 0.7); }, ""},
        {"wav_24_bit_stereo", [](const TempDir& d) { return a_sound(d, "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2, 0.7); }, ""},
        {"wav_float", [](const TempDir& d) { return a_sound(d, "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1, 0.7); }, ""},
        {"flac", [](const TempDir& d) { return a_sound(d, "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 2, 0.7); }, ""},
        {"ogg_vorbis", [](const TempDir& d) { return a_sound(d, "in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 0.7); }, ""},
        {"opus", [](const TempDir& d) { return a_sound(d, "in.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, 0.7); }, ""},
        {"aiff", [](const TempDir& d) { return a_sound(d, "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 32000, 1, 0.7); }, ""},
        {"six_channels_at_96_khz", [](const TempDir& d) { return a_sound(d, "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 6, 0.5); }, ""},
        {"at_384_khz", [](const TempDir& d) { return a_sound(d, "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 384000, 1, 0.5); }, ""},
        {"one_sample",
         [](const TempDir& d) {
             write_sound(d / "in.wav", WAV_16, 8000, 1, 1, [](std::size_t, int) { return 0.5; });
             return std::pair<std::string, double>{"in.wav", 1.0 / 8000};
         },
         ""},
        {"float_values_that_are_no_numbers",
         [](const TempDir& d) {
             write_sound(d / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 16000, 1, 8000, [](std::size_t i, int) {
                 return i % 1000 == 7 ? std::nan("") : i % 1000 == 9 ? INFINITY : clip_tests::speechlike(i, 16000);
             });
             return std::pair<std::string, double>{"in.wav", 0.5};
         },
         "in.wav: 16 of its samples are not numbers; they are read as silence"},
        // The data chunk says 1 s; the file holds 0.25 s of it.
        {"data_running_past_the_end",
         [](const TempDir& d) {
             a_sound(d, "in.wav", WAV_16, 16000, 1, 1.0);
             std::filesystem::resize_file(d / "in.wav", 44 + 8000);
             return std::pair<std::string, double>{"in.wav", 0.25};
         },
         "in.wav: its header gives more sound than the file holds; the 4000 frames there are read"},
        // A voice file made elsewhere: a sound at 8000 Hz, a silence, a
        // 16-bit stereo block of the later format at 22050 Hz; a text and a marker between.
        {"voice_file",
         [](const TempDir& d) {
             std::vector<std::uint8_t> first(4000), stereo;
             for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>(128 + 100 * clip_tests::speechlike(i, 8000));
             std::vector<std::uint8_t> typed{0x22, 0x56, 0, 0, 16, 2, 4, 0, 0, 0, 0, 0};  // 22050 Hz, 16 bits, 2 channels, codec 4
             for (std::size_t i = 0; i < 2205; ++i) {
                 const auto v = static_cast<std::int16_t>(20000 * clip_tests::speechlike(i, 22050));
                 for (int c = 0; c < 2; ++c) typed.push_back(static_cast<std::uint8_t>(v & 0xFF)), typed.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
             }
             d.write("in.voc", VocBuilder().text("made elsewhere").sound(131, 0, first).silence(3999, 131).marker(7)
                                   .block(9, static_cast<std::uint32_t>(typed.size()), typed).terminator().take());
             return std::pair<std::string, double>{"in.voc", 0.5 + 0.5 + 0.1};
         },
         ""},
    };
}

class ClipMakes : public testing::TestWithParam<Valid> {};

TEST_P(ClipMakes, AClipAsLongAsItsSourceAtThePlayersPace) {
    const TempDir dir;
    const auto [name, seconds] = GetParam().make(dir);
    // 15625 Hz is a time constant's own rate, which the player's timer plays 0.5 % fast.
    const auto r = make_clip({name, "out.voc", "--rate", "15625"}, dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("warning") != std::string::npos, !GetParam().warning.empty()) << r.err;
    if (!GetParam().warning.empty()) {
        EXPECT_NE(r.err.find("kobalt-make clip: warning: " + GetParam().warning), std::string::npos) << r.err;
    }
    const auto clip = clip_tests::clip_samples(dir / "out.voc");
    // The player's timer counts whole ticks a sample: the rate it plays.
    const double playing_hz = TIMER_HZ / std::floor(TIMER_HZ / clip.rate_hz);
    const double expected = std::max(1.0, std::round(seconds * playing_hz));
    EXPECT_NEAR(static_cast<double>(clip.bytes.size()), expected, 2) << r.err;
}

INSTANTIATE_TEST_SUITE_P(OddInput, ClipMakes, testing::ValuesIn(valid_cases()),
                         [](const testing::TestParamInfo<Valid>& i) { return std::string(i.param.name); });

// ---- What it says ----

// The report's figures are the file's: its length, rate and size.
TEST(ClipReport, GivesTheClipsLengthRateSizeLevelsClippingAndEstimate) {
    const TempDir dir;
    speech_wav(dir, "in.wav", 1.5);
    const auto r = make_clip({"in.wav", "out.voc", "--rate", "8000"}, dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto clip = clip_tests::clip_samples(dir / "out.voc");
    const auto size = std::filesystem::file_size(dir / "out.voc");
    // The report's lines, read back by their fixed words.
    const auto line_with = [&](const std::string& start) {
        for (const std::string& l : lines_of(r.err)) {
            if (l.starts_with(start)) return l;
        }
        ADD_FAILURE() << "no line " << start << " in\n" << r.err;
        return std::string();
    };
    double seconds = 0, rate = 0, estimate = -1;
    unsigned long samples = 0, bytes = 0;
    int levels = -1, of = 0;
    double clipped = -1;
    EXPECT_EQ(std::sscanf(line_with("  length ").c_str(), "  length %lf s, %lu samples at %lf Hz", &seconds, &samples, &rate), 3);
    EXPECT_NEAR(seconds, 1.5, 0.01);
    EXPECT_EQ(samples, clip.bytes.size());
    EXPECT_EQ(rate, clip.rate_hz);
    EXPECT_EQ(std::sscanf(line_with("  size ").c_str(), "  size %lu bytes", &bytes), 1);
    EXPECT_EQ(bytes, size);
    EXPECT_EQ(std::sscanf(line_with("  levels: ").c_str(), "  levels: %d of the speaker's %d used; clipped: %lf %%", &levels, &of, &clipped), 3);
    EXPECT_TRUE(levels >= 1 && levels <= 16) << levels;
    EXPECT_EQ(of, 16);
    EXPECT_TRUE(clipped >= 0 && clipped <= 100) << clipped;
    EXPECT_EQ(std::sscanf(line_with("  intelligibility estimate ").c_str(), "  intelligibility estimate (STOI through the pc speaker model, 0 to 1): %lf", &estimate), 1);
    EXPECT_TRUE(estimate >= 0 && estimate <= 1) << estimate;
}

// Near 22 kHz a slow PC's pauses between chunks stretch the clip by 14 %; at 8000 Hz by 5 %.
TEST(ClipReport, WarnsWhenASlowPcFallsBehind) {
    const TempDir dir;
    speech_wav(dir, "in.wav");
    for (const auto& [rate, warns] : {std::pair{"22050", true}, std::pair{"15625", false}, std::pair{"8000", false}}) {
        const auto r = make_clip({"in.wav", "out.voc", "--rate", rate}, dir.path());
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err.find("Hz the DOS player falls behind on a slow PC") != std::string::npos, warns)
            << rate << ": " << r.err;
        EXPECT_EQ(r.err.find("falls behind") != std::string::npos, warns) << rate;
    }
}

}  // namespace
