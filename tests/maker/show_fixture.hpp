#pragma once
// The real kobalt-make show run as a user runs it, in a temporary folder,
// and the user's own title and clip it is given: a title screen of letters
// in colours (each cell's foreground unlike its background, so that a
// screen shot tells every character) and a short voice clip.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"

namespace maker_tests {

namespace fs = std::filesystem;

inline const fs::path BUILD = fs::path(KOBALT_BIN_DIR).parent_path();
inline const fs::path DOS_BIN = BUILD / "dos" / "bin";

// Where kobalt-make looks for the site of this build.
inline fs::path built_site() {
    for (const fs::path& site : {BUILD / "site", BUILD / "web" / "site"})
        if (fs::exists(site / "kobalt.wasm")) return site;
    return BUILD.parent_path() / "build-web" / "site";
}

// Why this build cannot make a show, if it cannot: the DOS programs come
// from the DOS build inside it (its DOS tests), the site from a web build.
inline std::optional<std::string> show_programs_missing() {
    if (!fs::exists(DOS_BIN / "KOBALT.EXE")) return "no DOS programs in this build (a build with its DOS tests has them)";
    if (!fs::exists(built_site() / "kobalt.wasm")) return "no web site for this build (tools/web, or a build with its web tests)";
    return std::nullopt;
}

// Skips a test that makes a show in a build that cannot.
#define SKIP_WITHOUT_SHOW_PROGRAMS()                                                     \
    do {                                                                                 \
        if (const auto why = maker_tests::show_programs_missing()) GTEST_SKIP() << *why; \
    } while (false)

inline std::array<std::uint8_t, 4000> user_title() {
    std::array<std::uint8_t, 4000> title{};
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) {
            const auto at = static_cast<std::size_t>(row * 80 + column) * 2;
            title[at] = static_cast<std::uint8_t>('A' + (row + column) % 26);
            title[at + 1] = static_cast<std::uint8_t>((row % 8) << 4 | (8 + column % 8));
        }
    return title;
}

// 3 s of a square wave at 8000 Hz (long enough for a screen shot of the
// title in DOSBox), then the terminator.
inline std::vector<std::uint8_t> user_clip() {
    std::vector<std::uint8_t> samples(24000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 10) % 2 ? 0xE0 : 0x20;
    test_support::VocBuilder voc;
    voc.sound(test_support::time_constant_for(8000), 0, samples).terminator();
    return voc.take();
}

inline const std::string USER_MESSAGE = "Happy birthday, Ada! \u263A";  // ☺ is 01h
inline const std::string USER_MESSAGE_CELLS = "Happy birthday, Ada! \x01";
inline const std::string USER_FIRST_CREDIT = "Made with love by Sam";
inline const std::string USER_SECOND_CREDIT = "Press any key";

class ShowMaker {
public:
    ShowMaker() {
        dir_.write("title.bin", user_title());
        dir_.write("hello.voc", user_clip());
    }
    const fs::path& path() const { return dir_.path(); }
    fs::path operator/(const std::string& name) const { return dir_ / name; }
    const test_support::TempDir& dir() const { return dir_; }

    // kobalt-make show ARGUMENTS in this folder.
    test_support::RunResult make(const std::vector<std::string>& arguments, test_support::RunOptions options = {}) const {
        std::vector<std::string> all{"show"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        options.cwd = dir_.path();
        return test_support::run(test_support::program("kobalt-make"), all, options);
    }

    // The user's whole show in FOLDER.
    test_support::RunResult make_user_show(const std::string& folder) const {
        return make({"--title", "title.bin", "--clip", "hello.voc", "--message", USER_MESSAGE, "--credit", USER_FIRST_CREDIT, "--credit",
                     USER_SECOND_CREDIT, folder});
    }

private:
    test_support::TempDir dir_;
};

}  // namespace maker_tests
