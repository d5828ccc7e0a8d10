#pragma once
// DOSBox for the tests: a fresh C: drive in a temporary folder, one batch
// file run from it, DOSBox started headless with a time limit and ended
// with everything it started. Standard output goes to files through ">" in
// the batch; exit codes come back through ERRORLEVEL (see record_exit_code).
// With a display (Xvfb), keys can be sent to DOSBox's window and its sound
// captured with its own hotkey into captures/.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace dos_tests {

// The DOS programs' folder: <Linux build>/dos/bin.
std::filesystem::path dos_program(const std::string& name);

// A drive C: with its files, and the batch lines that drive a run.
class DosDrive {
public:
    DosDrive();
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(std::string_view name) const { return dir_ / name; }

    void write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
    void write_text(std::string_view name, std::string_view text) const;
    void copy_program(const std::string& name) const;
    std::string read(std::string_view name) const;

    // Adds a batch line (CR LF is added).
    void line(const std::string& text);
    // Adds the line that records the last program's exit code under `name`.
    void record_exit_code(const std::string& name);
    // Exit codes recorded so far, read back after the run.
    std::map<std::string, int> exit_codes() const;
    // The batch as RUN.BAT, with the exit code recorder beside it.
    void write_batch() const;

private:
    test_support::TempDir dir_;
    std::string batch_;
};

struct DosboxOptions {
    bool display = false;                      // Xvfb: for keys and sound captures
    // A fixed speed makes emulated time independent of the host's load:
    // "max" starts slow and speeds up, so the work between two sounds takes
    // more emulated time early in a run. 50000 instructions per millisecond
    // is a fast 486.
    std::string cycles = "fixed 50000";
    std::string cputype = "auto";
    std::chrono::seconds time_limit{300};
};

// One run of DOSBox on a drive.
class Dosbox {
public:
    Dosbox(const DosDrive& drive, DosboxOptions options = {});
    ~Dosbox();
    Dosbox(const Dosbox&) = delete;
    Dosbox& operator=(const Dosbox&) = delete;

    // True when the batch ended and DOSBox with it before the time limit.
    bool wait_for_end();
    // Polls until `name` exists on the drive (a batch line wrote it).
    bool wait_for_file(std::string_view name, std::chrono::seconds limit);
    // xdotool key names: "ctrl+F6", "ctrl+Break", "space".
    void key(const std::string& keys);
    std::chrono::duration<double> elapsed() const { return std::chrono::steady_clock::now() - start_; }
    // What DOSBox (and Xvfb) said, for failure messages.
    std::string log() const;
    // Where Ctrl+F5 and Ctrl+F6 put their screenshots and WAV files.
    std::filesystem::path captures_folder() const { return home_ / "captures"; }
    // The WAV files that Ctrl+F6 made, in the order made, each once DOSBox
    // has finished writing it (waited for up to 10 s).
    std::vector<std::filesystem::path> captures() const;

private:
    void start_display();
    std::string window_id();

    const DosDrive& drive_;
    DosboxOptions options_;
    std::filesystem::path home_;
    std::string display_;
    pid_t xvfb_ = -1;
    pid_t dosbox_ = -1;
    std::optional<std::string> window_;
    std::chrono::steady_clock::time_point start_;
    bool ended_ = false;
};

}  // namespace dos_tests
