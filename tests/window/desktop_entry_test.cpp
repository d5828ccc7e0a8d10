// The desktop entry and its icon as cmake --install lays them out: the entry
// is valid, its icon is the title picture drawn with the window's font, and
// its command starts the installed kobalt in a window, with no terminal.
#include <gtest/gtest.h>
#include <zlib.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/window/cell_check.hpp"
#include "tests/window/title_picture.hpp"
#include "tests/window/x_session.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Four bytes, highest first, as PNG stores its numbers: 00 00 02 D0 is 720. Reading past the end
// throws, because of at().
std::uint32_t word(const std::vector<std::uint8_t>& d, std::size_t at) {
    return (static_cast<std::uint32_t>(d.at(at)) << 24) | (d.at(at + 1) << 16) | (d.at(at + 2) << 8) | d.at(at + 3);
}

// An 8-bit RGBA PNG as make_icon writes it: its size, and its pixels,
// decoded by stb_image.
struct Png {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Png read_png(const fs::path& path) {
    const std::vector<std::uint8_t> d = test_support::read_file(path);
    Png png;
    EXPECT_EQ(std::vector<std::uint8_t>(d.begin(), d.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    for (std::size_t at = 8; at + 8 <= d.size();) {
        const std::uint32_t length = word(d, at);
        const std::string type(d.begin() + static_cast<std::ptrdiff_t>(at + 4), d.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::size_t body = at + 8;
        EXPECT_EQ(crc32(0, d.data() + at + 4, length + 4), word(d, body + length)) << type;
        if (type == "IHDR") {
            png.width = static_cast<int>(word(d, body));
            png.height = static_cast<int>(word(d, body + 4));
            EXPECT_EQ(d.at(body + 8), 8);  // bits
            EXPECT_EQ(d.at(body + 9), 6);  // RGBA
        }
        at = body + length + 4;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(d.data(), static_cast<int>(d.size()), &width, &height, &channels, 4);
    EXPECT_NE(pixels, nullptr) << stbi_failure_reason();
    if (pixels == nullptr) return png;
    EXPECT_EQ(width, png.width);
    EXPECT_EQ(height, png.height);
    png.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return png;
}

// The opaque band of the icon as a screenshot; its rows above and below
// must be transparent.
window_test::Screenshot opaque_band(const Png& png) {
    // The height starts at zero and grows with each row kept, so the caller can check how tall the
    // band is.
    window_test::Screenshot shot{png.width, 0, {}};
    for (int y = 0; y < png.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(png.width) * 4;
        // The alpha of a row's first pixel decides for the whole row. In a row that is kept, each
        // pixel must then be fully opaque.
        if (png.rgba[row + 3] == 0) continue;
        ++shot.height;
        for (int x = 0; x < png.width; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x) * 4;
            EXPECT_EQ(png.rgba[i + 3], 0xFF);
            shot.rgb.insert(shot.rgb.end(), {png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]});
        }
    }
    return shot;
}

// Gives the value of the first line that starts with the key and an equals sign, or an empty
// string when there is none. Matching the sign too keeps a longer key with the same beginning from
// being taken.
std::string line_of(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

class DesktopEntry : public testing::Test {
protected:
    // Runs once for the suite, so the tests share a single installed tree and must leave it as
    // they found it.
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<test_support::TempDir>();
        const test_support::RunResult installed =
            test_support::run(KOBALT_CMAKE_COMMAND, {"--install", KOBALT_BUILD_DIR, "--prefix", prefix_->path().string()});
        ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
    }
    static void TearDownTestSuite() { prefix_.reset(); }
    static fs::path prefix() { return prefix_->path(); }

    static std::unique_ptr<test_support::TempDir> prefix_;
};

std::unique_ptr<test_support::TempDir> DesktopEntry::prefix_;

// The words of an Exec line as the desktop runs them: split at spaces,
// a double-quoted word kept whole, a backslash inside it taking the next
// character as it is.
std::vector<std::string> exec_words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // in_word is kept apart from the text of the word so that an empty pair of quotes still counts
    // as a word.
    bool in_word = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size()) {
                word += line[++i];
            } else if (c == '"') {
                // A closing quote does not end the word, only a space or the end of the line does:
                // "a"b gives ab.
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == ' ') {
            // False after a space that follows another, so a run of spaces adds no empty words.
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            in_word = true;
            if (c == '"') {
                quoted = true;
            } else {
                word += c;
            }
        }
    }
    // The last word has no space after it to push it.
    if (in_word) words.push_back(word);
    return words;
}

TEST_F(DesktopEntry, IsValidAndItsIconIsTheTitlePicture) {
    const fs::path entry = prefix() / "share/applications/kobalt.desktop";
    const test_support::RunResult valid = test_support::run("/usr/bin/desktop-file-validate", {entry.string()});
    EXPECT_EQ(valid.exit_code, 0) << valid.out << valid.err;
    std::ifstream in(entry);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(line_of(text, "Icon"), "kobalt");
    EXPECT_EQ(line_of(text, "Terminal"), "false");

    const Png icon = read_png(prefix() / "share/pixmaps/kobalt.png");
    EXPECT_EQ(icon.width, 720);
    EXPECT_EQ(icon.height, 720);
    const window_test::Screenshot band = opaque_band(icon);
    EXPECT_EQ(band.height, 400);
    // At 720 x 400 the band is exactly 80 x 25 cells at scale 1, with no margins.
    const window_test::CellCheck check = window_test::check_cells(band, window_test::title_picture());
    EXPECT_TRUE(check.same()) << describe(check);
    // The icon is a still picture, so its blinking cells must be caught in the phase that shows
    // their characters, and at least one such cell must exist.
    EXPECT_TRUE(check.blinking_shown && !check.blinking_hidden);
}

TEST_F(DesktopEntry, ItsCommandStartsTheShowInAWindowWithoutATerminal) {
    const window_test::XSession x;
    std::ifstream in(prefix() / "share/applications/kobalt.desktop");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string> words = exec_words(line_of(text, "Exec"));
    // Stops the test on a mismatch, so the words passed on below are known to be there.
    ASSERT_EQ(words, (std::vector<std::string>{"sh", "-c", "KOBALT_SCREEN=window exec kobalt"}));

    const test_support::TempDir home, tmp;
    const char* path = std::getenv("PATH");
    // The shell is named by its path, so the first word, sh, is dropped from the arguments. The
    // installed bin folder leads PATH, so the bare name kobalt finds that copy first.
    window_test::BackgroundProgram show(
        "/bin/sh", {words.begin() + 1, words.end()},
        {{"DISPLAY", x.display()}, {"PATH", (prefix() / "bin").string() + ":" + (path != nullptr ? path : "")},
         {"TMPDIR", tmp.path().string()}, {"LSAN_OPTIONS", window_test::LEAKS_SUPPRESSED}},
        {"WAYLAND_DISPLAY", "VORPA_AUDIO"}, home.path());
    const auto window = x.wait_for_window(std::nullopt, 30s);
    ASSERT_TRUE(window) << show.err();
    const auto until = std::chrono::steady_clock::now() + 30s;
    window_test::CellCheck check;
    // The window can exist before its picture is complete, so screenshots are taken until one
    // matches or the time is up. The last check is kept for the message. No cursor is passed, so a
    // visible one would count as a difference.
    do {
        check = window_test::check_cells(x.screenshot(*window), window_test::title_picture());
    } while (!check.same() && std::chrono::steady_clock::now() < until);
    EXPECT_TRUE(check.same()) << describe(check);
    x.close(*window);
    // Waiting for the program to end comes before the folders are looked at, since it may still
    // hold files until then.
    EXPECT_EQ(show.wait(30s), 0) << show.err();
    EXPECT_TRUE(fs::is_empty(tmp.path()));  // the private folder is gone
    EXPECT_TRUE(fs::is_empty(home.path()));
}

}  // namespace
