#pragma once
// A temporary show folder for the real kobalt: copies of the built launcher
// and player (as KOBALT.OVR) and the voice clip, or a stand-in player, run
// in a real terminal.
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux_session.hpp"

namespace launcher_tests {

namespace fs = std::filesystem;

class ShowFolder {
public:
    ShowFolder() {
        fs::copy_file(test_support::program("kobalt"), dir_ / "kobalt");
        fs::copy_file(fs::path(KOBALT_SOURCE_DIR) / "launcher" / "KOBALT.DAT", dir_ / "KOBALT.DAT");
    }

    const fs::path& path() const { return dir_.path(); }
    fs::path operator/(const std::string& name) const { return dir_ / name; }

    void with_real_player() const { fs::copy_file(test_support::program("vorpa"), dir_ / "KOBALT.OVR"); }
    // A player made of a shell script.
    void with_player_script(const std::string& body) const { executable("KOBALT.OVR", "#!/bin/sh\n" + body); }
    void executable(const std::string& name, const std::string& text) const {
        dir_.write(name, text);
        fs::permissions(dir_ / name, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    }

    // kobalt started in an 80 x 25 terminal in this folder; when it ends the
    // pane shows "[exit N]" and waits for a line, which it then shows as
    // "[read TEXT]" (the keys kobalt left for the next reader).
    std::unique_ptr<test_support::TmuxSession> start(const std::string& arguments = "", const std::string& environment = "",
                                                     int columns = 80, int rows = 25) const {
        // The pane's shell outlives a Ctrl-C (kobalt starts with the default handling).
        const std::string command = "trap : INT QUIT; cd " + test_support::shell_quoted(path().string()) + " && " + environment +
                                    " ./kobalt " + arguments + "; echo \"[exit $?]\"; read line; echo \"[read $line]\"; sleep 600";
        return std::make_unique<test_support::TmuxSession>(command, columns, rows);
    }

    bool has(const std::string& name) const { return fs::exists(dir_ / name); }
    // Tells a stand-in player that waits for it to end.
    void write_stop() const { dir_.write("stop", ""); }

private:
    test_support::TempDir dir_;
};

}  // namespace launcher_tests
