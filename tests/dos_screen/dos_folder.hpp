#pragma once
// A folder that DOSBox mounts as C:, with DOS programs of the build copied
// in and a batch file RUN.BAT that the session calls. The batch writes the
// exit code of each program run through run() into a file of its own.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/dos_screen/dosbox_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace dos_screen {

class DosFolder {
public:
    DosFolder();

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

    // A program of the DOS build (<dos build>/bin/NAME), under `as`.
    void copy_program(const std::string& name, const std::string& as) const;
    void write(const std::string& name, const std::string& text) const { dir_.write(name, text); }

    // Lines of RUN.BAT. The batch starts with echo off and a clear screen.
    void line(const std::string& text) { lines_.push_back(text); }
    // A command whose exit code lands in `exit_file`.
    void run(const std::string& command, const std::string& exit_file = "EXIT.TXT");
    // Waits for a key there (and takes it).
    void wait_for_key() { lines_.push_back("WAITKEY"); }

    // DOSBox on the folder, running RUN.BAT.
    std::unique_ptr<DosboxWindow> start();

    std::set<std::string> names() const;
    // The exit code written by run(), or -1 when none was written.
    int exit_code(const std::string& exit_file = "EXIT.TXT") const;

private:
    test_support::TempDir dir_;
    std::vector<std::string> lines_{"@echo off", "cls"};
    int runs_ = 0;
};

}  // namespace dos_screen
