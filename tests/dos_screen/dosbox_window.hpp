#pragma once
// DOSBox in a window of its own on a private X server (Xvfb), so that a
// test can type keys and take screenshots. Folder C: is a folder of the
// test's; the session runs a list of DOS commands and ends DOSBox with
// the last one. The destructor ends DOSBox and the X server, if still
// there.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/dos_screen/screen_shot.hpp"
#include "tests/support/temp_dir.hpp"

namespace dos_screen {

class DosboxWindow {
public:
    // Starts the X server and DOSBox on `drive_c` and waits for the window.
    DosboxWindow(const std::filesystem::path& drive_c, const std::vector<std::string>& commands);
    ~DosboxWindow();
    DosboxWindow(const DosboxWindow&) = delete;
    DosboxWindow& operator=(const DosboxWindow&) = delete;

    // xdotool key names, one after the other: "Next", "Prior", "F1", "Escape".
    void keys(const std::vector<std::string>& names) const;
    // Characters typed as they stand.
    void type(const std::string& text) const;

    // A screenshot now, as a PNG file at `into`.
    std::filesystem::path take_shot(const std::filesystem::path& into) const;
    Image shot() const;
    // Shots until one satisfies `ready`; the last one taken, and whether it did.
    std::pair<std::optional<ScreenShot>, bool> wait_for(const Glyphs& glyphs,
                                                        const std::function<bool(const ScreenShot&)>& ready,
                                                        std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

    // Waits for DOSBox to end after its last command; false on the time limit.
    bool wait_until_ended(std::chrono::milliseconds timeout = std::chrono::seconds(60));

private:
    std::string xdotool(const std::vector<std::string>& args) const;

    test_support::TempDir home_;  // DOSBox's configuration and captures
    pid_t xvfb_ = -1;
    pid_t dosbox_ = -1;
    std::string display_;
    std::string window_;
};

// The batch lines that leave the exit code of the command before them in
// `file` (on C:) as decimal digits; `run` tells apart the labels of several
// in one batch.
std::vector<std::string> exit_code_into(const std::string& file, int run);

// Where the glyph screen's shot is kept in the build folder.
std::filesystem::path kept_glyph_shot();

// The glyphs and colours, read once per test run from the glyph program's
// screen, and kept in the build folder for the other tests.
const Glyphs& dosbox_glyphs();

}  // namespace dos_screen
