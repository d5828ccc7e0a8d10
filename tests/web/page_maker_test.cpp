// The show maker on the page, through kobaltPage.make: the same inputs
// give what the real kobalt-make show gives, byte for byte (the DOS
// folder's three files and their ZIP), or the same refusal line; each ZIP
// it gives passes unzip -t.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <optional>

#include "platform/picture_coding/picture_coding.hpp"
#include "tests/launcher/show_screens.hpp"
#include "tests/maker/show_fixture.hpp"
#include "tests/web/page_steps.hpp"

namespace {

using namespace web_steps;
namespace fs = std::filesystem;

// The clip's playing rate (1193180 / 57 Hz) to the nearest hertz, as a
// WAV file's whole rate gives it.
constexpr int PLAYING_RATE_HZ = 20933;

void put16(std::vector<std::uint8_t>& out, unsigned v) { out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void put32(std::vector<std::uint8_t>& out, unsigned v) { put16(out, v & 0xFFFF), put16(out, v >> 16); }

// The kinds of WAV data the page reads.
enum class WavData { unsigned8, signed16, signed24, float32 };

// A WAV of `channels` channels: a second of a tone that swells and fades,
// so that the preparation has levels to shape.
std::vector<std::uint8_t> tone_wav(int rate, int channels, WavData data = WavData::signed16) {
    const unsigned frames = static_cast<unsigned>(rate);
    const unsigned bytes = data == WavData::unsigned8 ? 1 : data == WavData::signed16 ? 2 : data == WavData::signed24 ? 3 : 4;
    const unsigned frame = bytes * static_cast<unsigned>(channels);
    std::vector<std::uint8_t> wav{'R', 'I', 'F', 'F'};
    put32(wav, 36 + frames * frame);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(wav, 16), put16(wav, data == WavData::float32 ? 3 : 1), put16(wav, static_cast<unsigned>(channels));
    put32(wav, static_cast<unsigned>(rate)), put32(wav, static_cast<unsigned>(rate) * frame), put16(wav, frame), put16(wav, bytes * 8);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    put32(wav, frames * frame);
    for (unsigned i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c) {
            const double v = std::sin(3.14159265 * t) * std::sin(2 * 3.14159265 * (440.0 + 110 * c) * t) * 0.6;
            const auto scaled = [&](double full) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * full))); };
            switch (data) {
            case WavData::unsigned8: wav.push_back(static_cast<std::uint8_t>(128 + std::lround(v * 127))); break;
            case WavData::signed16: put16(wav, scaled(32767) & 0xFFFF); break;
            case WavData::signed24: {
                const std::uint32_t x = scaled(8388607);
                wav.insert(wav.end(), {std::uint8_t(x), std::uint8_t(x >> 8), std::uint8_t(x >> 16)});
                break;
            }
            case WavData::float32: {
                const float f = static_cast<float>(v);
                std::uint32_t x = 0;
                std::memcpy(&x, &f, sizeof x);
                put32(wav, x);
                break;
            }
            }
        }
    }
    return wav;
}

// A PNG of 160 x 100 pixels: colour bands over a diagonal ramp, for the
// converter to choose cells of.
std::vector<std::uint8_t> bands_png() {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            rgb.insert(rgb.end(), {std::uint8_t(x * 255 / 159), std::uint8_t((x + y) % 64 * 4), std::uint8_t(y * 255 / 99)});
    return picture_coding::encode_png(160, 100, 3, rgb);
}

std::string hex_of(const std::string& hex_text) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex_text.size(); i += 2) bytes += static_cast<char>(std::stoi(hex_text.substr(i, 2), nullptr, 16));
    return bytes;
}

// A JavaScript string of UTF-8 `text` (the driver's literals carry bytes).
std::string js_string(const std::string& text) { return "new TextDecoder().decode(" + web_test::bytes_literal(text) + ")"; }

// A WAV at a rate other than the playing rate: every rate a user's file
// commonly has, each with one and two channels and 16-bit and float data.
struct ResampledWav {
    int rate;
    int channels;
    WavData data;
    std::string name() const {
        return std::to_string(rate) + (channels == 1 ? "_mono" : "_stereo") + (data == WavData::float32 ? "_float" : "_16bit") + ".wav";
    }
};
const std::vector<ResampledWav> RESAMPLED_WAVS{
    {8000, 1, WavData::signed16},  {8000, 2, WavData::float32},  {11025, 2, WavData::signed16}, {11025, 1, WavData::float32},
    {22050, 1, WavData::signed16}, {22050, 2, WavData::float32}, {44100, 2, WavData::signed16}, {44100, 1, WavData::float32},
    {48000, 1, WavData::signed16}, {48000, 2, WavData::float32},
};

struct MakerCase {
    std::string name;
    std::optional<std::string> title;  // a file of the fixture's folder
    std::optional<std::string> clip;
    std::optional<std::string> message;
    std::vector<std::string> credits;
    bool made;  // false: refused by both
    // A picture converted: the converter's floating point on the page (the
    // browser's own maths) may choose another cell where two are nearly as
    // good; the clip and the player stay byte for byte, the title cell for
    // cell but for those.
    bool converted = false;
};

void PrintTo(const MakerCase& c, std::ostream* out) { *out << c.name; }

class PageMaker : public ::testing::TestWithParam<MakerCase> {};

TEST_P(PageMaker, GivesWhatTheCommandLineGives) {
    const MakerCase& c = GetParam();
    maker_tests::ShowMaker maker;
    maker.dir().write("hello.wav", tone_wav(PLAYING_RATE_HZ, 1));
    maker.dir().write("stereo.wav", tone_wav(PLAYING_RATE_HZ, 2));
    maker.dir().write("bytes.wav", tone_wav(PLAYING_RATE_HZ, 1, WavData::unsigned8));
    maker.dir().write("deep.wav", tone_wav(PLAYING_RATE_HZ, 2, WavData::signed24));
    maker.dir().write("floats.wav", tone_wav(PLAYING_RATE_HZ, 1, WavData::float32));
    // Sounds at other rates, which both homes resample with the same library.
    for (const ResampledWav& w : RESAMPLED_WAVS) maker.dir().write(w.name(), tone_wav(w.rate, w.channels, w.data));
    maker.dir().write("photo.png", std::string_view("this is no picture at all\n"));
    maker.dir().write("bands.png", bands_png());

    std::vector<std::string> arguments;
    std::string show = "{";
    const auto file_of = [&](const std::string& name) {
        return "new File([" + web_test::bytes_literal(as_text(test_support::read_file(maker / name))) + "], " +
               web_test::quoted(name) + ")";
    };
    if (c.title) arguments.insert(arguments.end(), {"--title", *c.title}), show += "title: " + file_of(*c.title) + ", ";
    if (c.clip) arguments.insert(arguments.end(), {"--clip", *c.clip}), show += "clip: " + file_of(*c.clip) + ", ";
    if (c.message) arguments.insert(arguments.end(), {"--message", *c.message}), show += "message: " + js_string(*c.message) + ", ";
    if (!c.credits.empty()) {
        show += "credits: [";
        for (const std::string& credit : c.credits) arguments.insert(arguments.end(), {"--credit", credit}), show += js_string(credit) + ", ";
        show += "], ";
    }
    show += "}";
    arguments.push_back("myshow");
    const test_support::RunResult command_line = maker.make(arguments);

    WebPage page("?run=none");
    const std::string hex = "(b) => Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('')";
    const std::string outcome = page.text("kobaltPage.make(" + show + ").then((made) => { window.made = made; return 'made'; }, "
                                          "(e) => 'refused ' + (" + hex + ")(new TextEncoder().encode(e.message)))");
    if (!c.made) {
        ASSERT_NE(command_line.exit_code, 0);
        ASSERT_EQ(outcome.rfind("refused ", 0), 0u) << outcome;
        // The command line's one line, without its line end.
        EXPECT_EQ(hex_of(outcome.substr(8)) + "\n", command_line.err);
        return;
    }
    ASSERT_EQ(command_line.exit_code, 0) << command_line.err;
    ASSERT_EQ(outcome, "made");
    if (c.converted) {
        maker.dir().write("converted-web.zip", hex_of(page.text("(" + hex + ")(window.made['web.zip'])")));
        const std::string page_title =
            test_support::run("/usr/bin/unzip", {"-p", (maker / "converted-web.zip").string(), "TITLE.BIN"}).out;
        const std::vector<std::uint8_t> title = test_support::read_file(maker / "myshow" / "web" / "TITLE.BIN");
        ASSERT_EQ(page_title.size(), title.size());
        int differing = 0;
        for (std::size_t i = 0; i < title.size(); i += 2)
            differing += page_title[i] != static_cast<char>(title[i]) || page_title[i + 1] != static_cast<char>(title[i + 1]);
        std::printf("%s: %d of 2000 title cells differ from the command line's\n", c.name.c_str(), differing);
        EXPECT_LE(differing, 40);
    }
    for (const std::string name : {"KOBALT.EXE", "KOBALT.OVR", "KOBALT.DAT", "KOBALT.ZIP"}) {
        const std::string bytes = hex_of(page.text("(" + hex + ")(window.made[" + web_test::quoted(name) + "])"));
        if (name == "KOBALT.ZIP") maker.dir().write("page-dos.zip", bytes);
        if (c.converted && (name == "KOBALT.EXE" || name == "KOBALT.ZIP")) continue;
        EXPECT_TRUE(bytes == as_text(test_support::read_file(maker / "myshow" / "dos" / name))) << name << " differs";
    }
    maker.dir().write("page-web.zip", hex_of(page.text("(" + hex + ")(window.made['web.zip'])")));
    for (const std::string zip : {"page-dos.zip", "page-web.zip"}) {
        const test_support::RunResult tested = test_support::run("/usr/bin/unzip", {"-tq", (maker / zip).string()});
        EXPECT_EQ(tested.exit_code, 0) << zip << ": " << tested.out << tested.err;
    }
    // The show's site holds the user's launcher module and clip.
    const test_support::RunResult listed = test_support::run("/usr/bin/unzip", {"-l", (maker / "page-web.zip").string()});
    EXPECT_NE(listed.out.find("kobalt.wasm"), std::string::npos);
    EXPECT_NE(listed.out.find("KOBALT.DAT"), std::string::npos);
}

const std::string LONG_MESSAGE(81, 'x');

// Each sound at another rate, made into the show's clip alone.
std::vector<MakerCase> resampled_cases() {
    std::vector<MakerCase> cases;
    for (const ResampledWav& w : RESAMPLED_WAVS) {
        const std::string name = "Wav" + std::to_string(w.rate) + "Hz" + (w.channels == 1 ? "Mono" : "Stereo") +
                                 (w.data == WavData::float32 ? "Float" : "16Bit");
        cases.push_back(MakerCase{name, std::nullopt, w.name(), std::nullopt, {}, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Resampled, PageMaker, ::testing::ValuesIn(resampled_cases()),
                         [](const ::testing::TestParamInfo<MakerCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Shows, PageMaker,
    ::testing::Values(
        MakerCase{"TitleScreenAndWav", "title.bin", "hello.wav", maker_tests::USER_MESSAGE,
                  {maker_tests::USER_FIRST_CREDIT, maker_tests::USER_SECOND_CREDIT}, true},
        MakerCase{"PngAndWav", "bands.png", "hello.wav", "Hello", {"From me", "Press a key"}, true, true},
        MakerCase{"StereoWavOneCredit", std::nullopt, "stereo.wav", std::nullopt, {"Only this line"}, true},
        MakerCase{"Unsigned8BitWav", std::nullopt, "bytes.wav", std::nullopt, {}, true},
        MakerCase{"Stereo24BitWav", std::nullopt, "deep.wav", std::nullopt, {}, true},
        MakerCase{"FloatWav", std::nullopt, "floats.wav", std::nullopt, {}, true},
        MakerCase{"NothingGiven", std::nullopt, std::nullopt, std::nullopt, {}, true},
        MakerCase{"VoiceFileEmptyMessage", std::nullopt, "hello.voc", "", {}, true},
        MakerCase{"MessageOf81Characters", std::nullopt, std::nullopt, LONG_MESSAGE, {}, false},
        MakerCase{"CharacterOutsideCodePage437", std::nullopt, std::nullopt, "Price: 5 \u20AC", {}, false},
        MakerCase{"PictureThatIsNone", "photo.png", std::nullopt, std::nullopt, {}, false}),
    [](const ::testing::TestParamInfo<MakerCase>& info) { return info.param.name; });

// Sounds the module's WAV reader does not take, decoded by the browser and
// handed to the maker as float samples: the clip is made, as long as the
// command line's, its bytes the browser decoder's (even a lossless FLAC's
// differ from the command line's in most samples: the browser's floats are
// not libsndfile's to the last bit, and the shaping carries any difference
// on). A file
// neither reads is refused in the command line's words, saying that.
struct DecodedCase {
    const char* name;
    const char* file;
    std::vector<std::string> sox;  // sox's arguments after `-n`, before the file; none: a text file
};
void PrintTo(const DecodedCase& c, std::ostream* out) { *out << c.name; }

class PageMakerDecodes : public ::testing::TestWithParam<DecodedCase> {};

TEST_P(PageMakerDecodes, WhatTheMakerDoesNotReadByTheBrowser) {
    const DecodedCase& c = GetParam();
    maker_tests::ShowMaker maker;
    const fs::path file = maker / c.file;
    if (c.sox.empty()) {
        maker.dir().write(c.file, std::string_view("no sound here, only words\n"));
    } else {
        std::vector<std::string> arguments{"-n"};
        arguments.insert(arguments.end(), c.sox.begin(), c.sox.end());
        arguments.insert(arguments.end(), {file.string(), "synth", "1", "sine", "440", "sine", "550", "fade", "0.3", "1", "0.3", "vol", "0.6"});
        ASSERT_EQ(test_support::run("/usr/bin/sox", arguments).exit_code, 0);
    }
    const test_support::RunResult command_line = maker.make({"--clip", c.file, "myshow"});

    WebPage page("?run=none");
    const std::string hex = "(b) => Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('')";
    const std::string outcome =
        page.text("kobaltPage.make({clip: new File([" + web_test::bytes_literal(as_text(test_support::read_file(file))) + "], " +
                  web_test::quoted(c.file) + ")}).then((made) => { window.made = made; return 'made'; }, (e) => 'refused ' + (" + hex +
                  ")(new TextEncoder().encode(e.message)))");
    if (c.sox.empty()) {
        ASSERT_NE(command_line.exit_code, 0);
        ASSERT_EQ(outcome.rfind("refused ", 0), 0u) << outcome;
        const std::string said = hex_of(outcome.substr(8));
        const std::string refusal = "kobalt-make show: " + std::string(c.file) + ": not a sound file that can be read";
        EXPECT_EQ(command_line.err.rfind(refusal, 0), 0u) << command_line.err;
        EXPECT_EQ(said, refusal + " (neither a WAV the maker reads nor a sound this browser decodes)");
        return;
    }
    ASSERT_EQ(command_line.exit_code, 0) << command_line.err;
    ASSERT_EQ(outcome, "made");
    const std::string clip = hex_of(page.text("(" + hex + ")(window.made['KOBALT.DAT'])"));
    const std::vector<std::uint8_t> expected = test_support::read_file(maker / "myshow" / "dos" / "KOBALT.DAT");
    // A second of sound, give or take a decoder's padding.
    EXPECT_NEAR(static_cast<double>(clip.size()), static_cast<double>(expected.size()), 0.05 * static_cast<double>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PageMakerDecodes,
    ::testing::Values(DecodedCase{"Flac48000HzStereo", "tone.flac", {"-r", "48000", "-c", "2", "-b", "16"}},
                      DecodedCase{"OggVorbis44100HzMono", "tone.ogg", {"-r", "44100", "-c", "1"}},
                      DecodedCase{"TextNamedFlac", "words.flac", {}}),
    [](const ::testing::TestParamInfo<DecodedCase>& info) { return std::string(info.param.name); });

// Waits until `expression` (a string) is `expected`; false after 30 s.
bool becomes(web_test::WebPage& page, const std::string& expression, const std::string& expected) {
    for (int i = 0; i < 1500; ++i) {
        if (page.text(expression) == expected) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// The menu's entry as a visitor uses it, by the mouse: the files picked
// through the file chooser, the texts typed, the title shown as the show
// puts it on, the clip heard, and Download saving what the command line
// makes from the same inputs.
TEST(PageMakerForm, MadeByMouseAndKeys) {
    maker_tests::ShowMaker maker;
    maker.dir().write("hello.wav", tone_wav(PLAYING_RATE_HZ, 1));
    // Typed a key at a time: no character whose code is also a key's
    // (the driver's "!" would be Page Up).
    const std::string message = "Happy birthday, Ada";
    const std::string credit = "Made with love by Sam";
    const test_support::RunResult command_line =
        maker.make({"--title", "title.bin", "--clip", "hello.wav", "--message", message, "--credit", credit, "--credit", "", "myshow"});
    ASSERT_EQ(command_line.exit_code, 0) << command_line.err;

    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    ASSERT_TRUE(answered(page.command("[\"click\", \"#choices li:nth-child(5) button\"]")));
    ASSERT_TRUE(becomes(page, "document.getElementById('maker').hidden", "false"));
    page.pick_file("#maker-title", (maker / "title.bin").string());
    page.pick_file("#maker-clip", (maker / "hello.wav").string());
    const auto type = [&](const std::string& field, const std::string& text) {
        ASSERT_TRUE(answered(page.command("[\"click\", \"" + field + "\"]")));
        for (const char c : text) page.key(std::string(1, c));
    };
    type("#maker-message", message);
    type("#maker-credit1", credit);
    const std::string said = "document.getElementById('maker-said').textContent";
    ASSERT_TRUE(answered(page.command("[\"click\", \"#maker-credit2\"]")));
    EXPECT_EQ(page.text("document.getElementById('maker-message').value"), message);
    EXPECT_TRUE(page.shows(launcher_tests::title_picture_screen(maker_tests::user_title())));

    ASSERT_TRUE(answered(page.command("[\"click\", \"#maker-listen\"]")));
    EXPECT_TRUE(becomes(page, said, "The clip has played."));
    EXPECT_GT(page.number("kobaltPage.audio().samples.length"), 40000);

    const test_support::TempDir saved;
    ASSERT_TRUE(answered(page.command("[\"downloads\", " + web_test::quoted(saved.path().string()) + "]")));
    ASSERT_TRUE(answered(page.command("[\"click\", \"#maker-download\"]")));
    for (int i = 0; i < 1500 && !(fs::exists(saved / "KOBALT.ZIP") && fs::exists(saved / "web.zip")); ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(fs::exists(saved / "KOBALT.ZIP") && fs::exists(saved / "web.zip"));
    std::this_thread::sleep_for(200ms);  // the browser's write done
    EXPECT_TRUE(test_support::read_file(saved / "KOBALT.ZIP") == test_support::read_file(maker / "myshow" / "dos" / "KOBALT.ZIP"));
    for (const std::string zip : {"KOBALT.ZIP", "web.zip"}) {
        const test_support::RunResult tested = test_support::run("/usr/bin/unzip", {"-tq", (saved / zip).string()});
        EXPECT_EQ(tested.exit_code, 0) << zip << ": " << tested.out << tested.err;
    }

    // A refusal on the form, as the command line says it.
    const std::string long_message = message + std::string(81 - message.size(), 'x');
    type("#maker-message", long_message.substr(message.size()));
    ASSERT_TRUE(answered(page.command("[\"click\", \"#maker-download\"]")));
    const test_support::RunResult refused = maker.make({"--message", long_message, "refused"});
    ASSERT_NE(refused.exit_code, 0);
    EXPECT_TRUE(becomes(page, said + " + '\\n'", refused.err));

    ASSERT_TRUE(answered(page.command("[\"click\", \"#maker-back\"]")));
    EXPECT_TRUE(screen_shows(page, " kobalt "));
}

}  // namespace
