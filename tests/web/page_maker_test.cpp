// The show maker on the page, through kobaltPage.make: the same inputs
// give what the real kobalt-make show gives, byte for byte (the DOS
// folder's three files and their ZIP, a converted picture's title screen),
// or the same refusal line; each ZIP it gives passes unzip -t; the form as
// a visitor uses it; and the maker offline, once it has been used online.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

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

// A photo-like PNG of 320 x 240 pixels: a sky that lightens towards the
// horizon, a lit sphere with its soft shadow, grass with grain; near-tied
// cells where the arithmetic's last bits would decide.
std::vector<std::uint8_t> photo_png() {
    constexpr int W = 320, H = 240;
    std::mt19937 grain(28);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double r = 70 + 110.0 * y / H, g = 120 + 90.0 * y / H, b = 235 - 30.0 * x / W;
            if (y > 150) r = 60 + 0.3 * (y - 150), g = 140 - 0.4 * (y - 150), b = 50;
            const double dx = x - 200, dy = y - 110, d = std::hypot(dx, dy);
            if (y > 150 && std::hypot(dx + 20, (dy - 75) * 3) < 60) r *= 0.55, g *= 0.55, b *= 0.55;
            if (d < 55) {
                const double light = std::max(0.15, (-dx - dy + std::sqrt(std::max(0.0, 55 * 55 - d * d))) / 90.0);
                r = 230 * light, g = 150 * light, b = 60 * light;
            }
            const int noise = static_cast<int>(grain() % 25) - 12;
            for (double v : {r, g, b}) rgb.push_back(static_cast<std::uint8_t>(std::clamp(v + noise, 0.0, 255.0)));
        }
    return picture_coding::encode_png(W, H, 3, rgb);
}

// A flat-colour drawing of 240 x 180 pixels: a house, a sun and a lawn in
// eight plain colours with hard edges.
std::vector<std::uint8_t> drawing_png() {
    constexpr int W = 240, H = 180;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::array<std::uint8_t, 3> c{135, 206, 235};                                 // sky
            if ((x - 200) * (x - 200) + (y - 35) * (y - 35) < 400) c = {255, 220, 0};      // sun
            if (y >= 130) c = {40, 170, 60};                                               // lawn
            if (x >= 60 && x < 150 && y >= 80 && y < 140) c = {200, 60, 50};               // wall
            if (y >= 40 && y < 80 && std::abs(x - 105) < (y - 40) * 55 / 40) c = {90, 40, 30};  // roof
            if (x >= 95 && x < 115 && y >= 105 && y < 140) c = {110, 70, 20};              // door
            if (x >= 70 && x < 88 && y >= 92 && y < 110) c = {250, 250, 250};              // window
            rgb.insert(rgb.end(), c.begin(), c.end());
        }
    return picture_coding::encode_png(W, H, 3, rgb);
}

std::string hex_of(const std::string& hex_text) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex_text.size(); i += 2) bytes += static_cast<char>(std::stoi(hex_text.substr(i, 2), nullptr, 16));
    return bytes;
}

// A JavaScript string of UTF-8 `text` (the driver's literals carry bytes).
std::string js_string(const std::string& text) { return "new TextDecoder().decode(" + web_test::bytes_literal(text) + ")"; }

// A JavaScript File of the fixture's file `name`, under that name.
std::string file_literal(const maker_tests::ShowMaker& maker, const std::string& name) {
    return "new File([" + web_test::bytes_literal(as_text(test_support::read_file(maker / name))) + "], " + web_test::quoted(name) + ")";
}

// A JavaScript function of bytes to their hexadecimal digits (the
// driver's answers carry text).
const std::string HEX = "(b) => Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('')";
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
    maker.dir().write("sunset.png", photo_png());
    maker.dir().write("house.png", drawing_png());

    std::vector<std::string> arguments;
    std::string show = "{";
    const auto file_of = [&](const std::string& name) { return file_literal(maker, name); };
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
    const std::string& hex = HEX;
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
    maker.dir().write("page-web.zip", hex_of(page.text("(" + hex + ")(window.made['web.zip'])")));
    // The title screen the show's site carries, cell for cell: a picture is
    // converted to the same bytes on the page as on the command line.
    const std::string page_title = test_support::run("/usr/bin/unzip", {"-p", (maker / "page-web.zip").string(), "TITLE.BIN"}).out;
    const std::string title = as_text(test_support::read_file(maker / "myshow" / "web" / "TITLE.BIN"));
    ASSERT_EQ(page_title.size(), title.size());
    int differing = 0;
    for (std::size_t i = 0; i < title.size(); i += 2) differing += page_title.compare(i, 2, title, i, 2) != 0;
    EXPECT_EQ(differing, 0) << differing << " of 2000 title cells differ from the command line's";
    for (const std::string name : {"KOBALT.EXE", "KOBALT.OVR", "KOBALT.DAT", "KOBALT.ZIP"}) {
        const std::string bytes = hex_of(page.text("(" + hex + ")(window.made[" + web_test::quoted(name) + "])"));
        if (name == "KOBALT.ZIP") maker.dir().write("page-dos.zip", bytes);
        EXPECT_TRUE(bytes == as_text(test_support::read_file(maker / "myshow" / "dos" / name))) << name << " differs";
    }
    for (const std::string zip : {"page-dos.zip", "page-web.zip"}) {
        const test_support::RunResult tested = test_support::run("/usr/bin/unzip", {"-tq", (maker / zip).string()});
        EXPECT_EQ(tested.exit_code, 0) << zip << ": " << tested.out << tested.err;
    }
    // The show's site holds the user's launcher module and clip, and the
    // files of the command line's (its precompressed copies aside), the
    // list of them that the site's own maker reads among them.
    const test_support::RunResult listed = test_support::run("/usr/bin/unzip", {"-l", (maker / "page-web.zip").string()});
    EXPECT_NE(listed.out.find("kobalt.wasm"), std::string::npos);
    EXPECT_NE(listed.out.find("KOBALT.DAT"), std::string::npos);
    const auto names_in = [](const fs::path& zip) {
        std::set<std::string> names;
        std::istringstream lines(test_support::run("/usr/bin/unzip", {"-Z1", zip.string()}).out);
        for (std::string name; std::getline(lines, name);)
            if (!name.ends_with(".gz") && !name.ends_with(".br")) names.insert(name);
        return names;
    };
    const std::set<std::string> page_names = names_in(maker / "page-web.zip");
    EXPECT_TRUE(page_names.contains("files.txt"));
    EXPECT_EQ(page_names, names_in(maker / "myshow" / "web.zip"));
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
        MakerCase{"PngAndWav", "bands.png", "hello.wav", "Hello", {"From me", "Press a key"}, true},
        MakerCase{"PhotoLikePng", "sunset.png", std::nullopt, std::nullopt, {}, true},
        MakerCase{"FlatColourDrawingPng", "house.png", std::nullopt, std::nullopt, {}, true},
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
    // A screen kept cell for cell has no score (the command line says none).
    EXPECT_EQ(page.text("document.getElementById('maker-score').textContent"), "");
    EXPECT_EQ(command_line.err.find("far SSIM"), std::string::npos) << command_line.err;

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

// --- Offline ------------------------------------------------------------------------

// The worker's answer to "is every file of files.txt kept?": "all kept",
// else the names not kept yet.
const std::string NOT_KEPT =
    "(async () => { const list = await caches.match('files.txt'); if (!list) return 'files.txt';"
    " const missing = []; for (const name of (await list.text()).split('\\n').filter((n) => n))"
    " if (!(await caches.match(name))) missing.push(name); return missing.join(' ') || 'all kept'; })()";

const std::string MAKER_SAID_THE_TITLE = "String(document.getElementById('maker-said').textContent.startsWith('The title'))";

void open_the_maker(web_test::WebPage& page) {
    go_to_the_menu(page);
    ASSERT_TRUE(answered(page.command("[\"click\", \"#choices li:nth-child(5) button\"]")));
    ASSERT_TRUE(becomes(page, MAKER_SAID_THE_TITLE, "true")) << page.text("document.getElementById('maker-said').textContent");
}

// A visit that never opens the maker fetches nothing of it (its module,
// the list of the site's files, the DOS programs and downloads it copies),
// not even once the service worker has kept the page; opened, the maker
// fetches its module.
TEST(PageMakerOffline, AVisitThatNeverOpensTheMakerFetchesNothingOfIt) {
    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    ASSERT_EQ(page.text("navigator.serviceWorker.ready.then(() => 'kept')"), "kept");
    ASSERT_TRUE(becomes(page, "String(navigator.serviceWorker.controller !== null)", "true"));
    std::this_thread::sleep_for(1s);  // time for anything fetched in the background to show
    const std::string served = page.command("[\"served\"]");
    for (const std::string name : {"kobalt-make.js", "kobalt-make.wasm", "files.txt", "dos/", "source.tar.gz"})
        EXPECT_EQ(served.find(name), std::string::npos) << name << " in " << served;
    EXPECT_EQ(page.text("caches.match('kobalt-make.wasm').then((kept) => kept ? 'kept' : 'not kept')"), "not kept");

    ASSERT_TRUE(answered(page.command("[\"click\", \"#choices li:nth-child(5) button\"]")));
    ASSERT_TRUE(becomes(page, MAKER_SAID_THE_TITLE, "true"));
    EXPECT_NE(page.command("[\"served\"]").find("kobalt-make.wasm"), std::string::npos);
}

// Used once online, the maker works offline: with the web server cut off,
// the page reloaded, "Make your own show" opened, the same inputs give the
// same five files, byte for byte.
TEST(PageMakerOffline, UsedOnceOnlineMakesTheSameShowOffline) {
    maker_tests::ShowMaker maker;
    maker.dir().write("hello.wav", tone_wav(PLAYING_RATE_HZ, 1));
    const std::string show = "{title: " + file_literal(maker, "title.bin") + ", clip: " + file_literal(maker, "hello.wav") +
                             ", message: 'Made on a plane', credits: ['By Sam', 'Press any key']}";
    const auto made = [&](web_test::WebPage& page) {
        std::map<std::string, std::string> files;
        const std::string outcome =
            page.text("kobaltPage.make(" + show + ").then((made) => { window.made = made; return 'made'; }, (e) => e.message)");
        EXPECT_EQ(outcome, "made");
        if (outcome != "made") return files;
        for (const std::string name : {"KOBALT.EXE", "KOBALT.OVR", "KOBALT.DAT", "KOBALT.ZIP", "web.zip"})
            files[name] = hex_of(page.text("(" + HEX + ")(window.made[" + web_test::quoted(name) + "])"));
        return files;
    };

    WebPage page(MENU_AFTER_THE_MESSAGE);
    ASSERT_EQ(page.text("navigator.serviceWorker.ready.then(() => 'kept')"), "kept");
    open_the_maker(page);
    const std::map<std::string, std::string> online = made(page);
    ASSERT_EQ(online.size(), 5u);
    EXPECT_TRUE(becomes(page, NOT_KEPT, "all kept")) << page.text(NOT_KEPT);

    ASSERT_TRUE(answered(page.command("[\"offline\", true]")));
    ASSERT_TRUE(answered(page.command("[\"open\", " + web_test::quoted(MENU_AFTER_THE_MESSAGE) + "]")));
    open_the_maker(page);
    const std::map<std::string, std::string> offline = made(page);
    ASSERT_EQ(offline.size(), 5u);
    for (const auto& [name, bytes] : online) {
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(offline.at(name) == bytes) << name << " differs offline";
    }
}

// A picture picked on the form: the title's score line under its preview
// is the command line's for the same picture, and a screen reader is told it.
TEST(PageMakerForm, ShowsTheConvertedTitlesScoreLineAsTheCommandLineSaysIt) {
    maker_tests::ShowMaker maker;
    maker.dir().write("sunset.png", photo_png());
    const test_support::RunResult command_line = maker.make({"--title", "sunset.png", "myshow"});
    ASSERT_EQ(command_line.exit_code, 0) << command_line.err;
    const std::string prefix = "kobalt-make show: sunset.png: far SSIM ";
    const std::size_t at = command_line.err.find(prefix);
    ASSERT_NE(at, std::string::npos) << command_line.err;
    const std::string line = command_line.err.substr(at, command_line.err.find('\n', at) - at);

    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    ASSERT_TRUE(answered(page.command("[\"click\", \"#choices li:nth-child(5) button\"]")));
    ASSERT_TRUE(becomes(page, "document.getElementById('maker').hidden", "false"));
    page.pick_file("#maker-title", (maker / "sunset.png").string());
    const std::string score = "document.getElementById('maker-score')";
    EXPECT_TRUE(becomes(page, "'kobalt-make show: ' + " + score + ".textContent", line));
    EXPECT_EQ(page.text(score + ".getAttribute('role')"), "status");
    // Under the picture: the form's first line after its heading.
    EXPECT_EQ(page.text("document.querySelector('#maker h2').nextElementSibling.id"), "maker-score");
    EXPECT_TRUE(page.shows(launcher_tests::title_picture_screen(
        [&] {
            const std::vector<std::uint8_t> bin = test_support::read_file(maker / "myshow" / "web" / "TITLE.BIN");
            std::array<std::uint8_t, 4000> title{};
            std::copy_n(bin.begin(), std::min(bin.size(), title.size()), title.begin());
            return title;
        }())));
    // A picture that is none is refused, and the line no longer speaks of the last one.
    maker.dir().write("none.png", std::string_view("this is no picture at all\n"));
    page.pick_file("#maker-title", (maker / "none.png").string());
    EXPECT_TRUE(becomes(page, "document.getElementById('maker-said').textContent.startsWith('kobalt-make show: none.png: ')", "true"));
    EXPECT_EQ(page.text(score + ".textContent"), "");
}

}  // namespace
