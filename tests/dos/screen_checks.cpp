/*
 * Presses DOSBox's screenshot key, waits for a whole PNG, and compares it cell by cell with what a
 * test expects. shows builds on shows_that, which loops over take_shot until its condition holds
 * or time runs out. Both need the glyph table from dosbox_glyphs, which runs a DOSBox of its own
 * when no kept shot exists. Screens that never match come back as assertion failures, while a shot
 * that cannot be taken throws.
 */
#include "tests/dos/screen_checks.hpp"

#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/dos/glyph_program.hpp"
#include "tests/dos/key_wait_program.hpp"

namespace dos_tests {
namespace {

using namespace std::chrono_literals;
using dos_screen::Image;
using dos_screen::read_png;

}  // namespace

// Up to 15 presses with 2 s of polling after each, so it gives up after about 30 s. The captures
// folder must exist already, since directory_iterator throws otherwise.
std::filesystem::path take_shot(Dosbox& dosbox, const std::filesystem::path& into) {
    const std::filesystem::path captures = dosbox.captures_folder();
    // With the old PNGs gone, any PNG found below was written after this call began.
    for (const auto& entry : std::filesystem::directory_iterator(captures))
        if (entry.path().extension() == ".png") std::filesystem::remove(entry.path());
    // A key that comes while DOSBox is still starting goes unseen: press
    // again until a shot comes.
    for (int attempt = 0; attempt < 15; ++attempt) {
        dosbox.key("ctrl+F5");
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < deadline) {
            // DOSBox names its shots after the program running, numbered; a
            // shot is taken when it reads as a whole PNG.
            for (const auto& entry : std::filesystem::directory_iterator(captures)) {
                if (entry.path().extension() != ".png") continue;
                try {
                    read_png(entry.path());
                } catch (const std::runtime_error&) {
                    // A half-written PNG makes read_png throw; the next round of polling tries it
                    // again.
                    continue;
                }
                std::filesystem::rename(entry.path(), into);
                return into;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    throw std::runtime_error("DOSBox took no screenshot");
}

std::filesystem::path kept_glyph_shot() { return std::filesystem::path(KOBALT_BUILD_DIR) / "dosbox_glyphs.png"; }

const dos_screen::Glyphs& dosbox_glyphs() {
    // Built once per process. If the lambda throws, the static stays unset and the next call tries
    // again.
    static const std::unique_ptr<dos_screen::Glyphs> glyphs = [] {
        const std::filesystem::path kept = kept_glyph_shot();
        if (!std::filesystem::exists(kept)) {
            DosDrive drive;
            drive.write("GLYPHS.COM", {dos_screen::glyph_program::CODE.begin(), dos_screen::glyph_program::CODE.end()});
            drive.line("cls");
            drive.line("GLYPHS");
            Dosbox dosbox(drive, {.display = true});
            // The program's screen is up once its last colour, white, is.
            const int last = dos_screen::glyph_program::COLOUR_CELLS + 15;
            // Colours run from 0 to 15, so the last block is cell 256 + 15 = 271: with 80 columns,
            // column 31 of row 3, counted from 0. The offsets 4 and 8 step inside the cell, off
            // its corner.
            const auto white = [&](const Image& image) {
                return image.at((last % text_screen::COLUMNS) * dos_screen::CELL_WIDTH + 4,
                                (last / text_screen::COLUMNS) * dos_screen::CELL_HEIGHT + 8) == 0xFFFFFF;
            };
            // The process number keeps test processes that run at once from writing the same
            // temporary file.
            const std::filesystem::path taken = kept.string() + "." + std::to_string(::getpid());
            const auto deadline = std::chrono::steady_clock::now() + 60s;
            while (!white(read_png(take_shot(dosbox, taken)))) {
                if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the glyph program's screen did not come up");
                std::this_thread::sleep_for(100ms);
            }
            dosbox.key("space");
            std::filesystem::rename(taken, kept);  // whole, whoever else writes it too
        }
        return std::make_unique<dos_screen::Glyphs>(read_png(kept));
    }();
    return *glyphs;
}

::testing::AssertionResult shows_that(Dosbox& dosbox, const std::function<bool(const ScreenShot&)>& ready,
                                      const std::string& what, std::chrono::milliseconds timeout) {
    // Fetched before the deadline is set, so a first glyph capture does not use up the timeout.
    const dos_screen::Glyphs& glyphs = dosbox_glyphs();
    // The extension is .taken, so take_shot does not count this file among new PNGs.
    const std::filesystem::path file = dosbox.captures_folder() / "shot.png.taken";
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const ScreenShot shot(read_png(take_shot(dosbox, file)), glyphs);
        if (ready(shot)) return ::testing::AssertionSuccess();
        // Checked only after a shot has failed, so at least one shot is judged however short the
        // timeout.
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "never " << what << "; shown:\n" << dos_screen::describe(shot.cells());
        std::this_thread::sleep_for(100ms);
    }
}

::testing::AssertionResult shows(Dosbox& dosbox, const text_screen::VideoMemory& expected, int first, int last,
                                 std::chrono::milliseconds timeout) {
    std::optional<text_screen::CursorPosition> difference;
    const ::testing::AssertionResult result = shows_that(
        dosbox,
        [&](const ScreenShot& s) {
            // Overwritten for each shot; after a failure it holds the last shot's difference, so
            // it has a value below.
            difference = s.first_difference(expected, first, last);
            return !difference;
        },
        "showed the expected screen", timeout);
    if (result) return result;
    return ::testing::AssertionFailure() << "column " << difference->column << ", row " << difference->row
                                         << " differs; expected:\n"
                                         << dos_screen::describe(expected, first, last) << result.message();
}

void add_key_wait(const DosDrive& drive) {
    drive.write("WAITKEY.COM", {dos_screen::key_wait_program::CODE.begin(), dos_screen::key_wait_program::CODE.end()});
}

}  // namespace dos_tests
