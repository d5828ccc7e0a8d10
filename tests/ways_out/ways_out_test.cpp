// Every way out of every program gives the terminal back as it found it:
// the same terminal mode, the cursor visible, the normal screen, no part of
// the program left running, and the player under its stored name.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux_session.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::shell_quoted;
using test_support::TempDir;
using test_support::TmuxSession;
using test_support::VocBuilder;
using namespace std::chrono_literals;

// What a case does to the running program to end it.
enum class End { by_itself, keys, ctrl_c, sigterm, sighup };

struct WayOut {
    const char* name;
    std::string command;               // run in the folder, through sh
    std::string ready_text;            // on the screen once the program is under way
    std::string ready_file;            // or a file that exists by then
    End end;
    std::vector<std::string> keys;     // for End::keys, sent once ready (each entry one send-keys call)
    int exit_status;                   // as the shell reports it: 128 + signal for an end by a signal
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

// A voice file that sounds briefly and then waits in a long silence.
std::vector<std::uint8_t> long_clip() {
    return VocBuilder().text("ways out").sound(131, 0, std::vector<std::uint8_t>(800, 0x80)).silence(65535, 0).silence(65535, 0).terminator().take();
}

std::vector<std::uint8_t> short_clip() { return VocBuilder().sound(131, 0, std::vector<std::uint8_t>(800, 0x80)).terminator().take(); }

const std::string bin = KOBALT_BIN_DIR;
const std::string vorpa = "VORPA_AUDIO=none " + bin + "/vorpa";
const std::string kview = bin + "/kview";
// kobalt in its show folder, the player as KOBALT.OVR, with a short clip or
// one that stands long in a silence.
const std::string kobalt = "cp SHORT.VOC KOBALT.DAT; VORPA_AUDIO=none ./kobalt";
const std::string kobalt_long = "cp LONG.VOC KOBALT.DAT; VORPA_AUDIO=none ./kobalt";

std::vector<WayOut> ways_out() {
    return {
        {"vorpa_to_its_end", vorpa + " SHORT.VOC", "", "", End::by_itself, {}, 0},
        {"vorpa_bad_file", vorpa + " BAD.VOC", "", "", End::by_itself, {}, 5},
        {"vorpa_usage", vorpa, "", "", End::by_itself, {}, 1},
        {"vorpa_missing_file", vorpa + " NONE.VOC", "", "", End::by_itself, {}, 1},
        {"vorpa_ctrl_c", vorpa + " LONG.VOC", "Silence:", "", End::ctrl_c, {}, 1},
        {"vorpa_sigterm", vorpa + " LONG.VOC", "Silence:", "", End::sigterm, {}, 128 + SIGTERM},
        {"vorpa_sighup", vorpa + " LONG.VOC", "Silence:", "", End::sighup, {}, 128 + SIGHUP},
        {"kview_esc", kview + " TEXT.TXT", "<ESC> Exit", "", End::keys, {"Escape"}, 0},
        {"kview_ctrl_c_is_a_key_then_esc", kview + " TEXT.TXT", "<ESC> Exit", "", End::keys, {"C-c", "Escape"}, 0},
        {"kview_file_not_found", kview + " NONE.TXT", "", "", End::by_itself, {}, 0},
        {"kview_sigterm", kview + " TEXT.TXT", "<ESC> Exit", "", End::sigterm, {}, 128 + SIGTERM},
        {"kview_sighup", kview + " TEXT.TXT", "<ESC> Exit", "", End::sighup, {}, 128 + SIGHUP},
        {"kobalt_full_show", kobalt, "Look for more", "", End::keys, {"x"}, 0},
        {"kobalt_short_path", kobalt + " a", "Look for more", "", End::keys, {"x"}, 0},
        {"kobalt_player_missing", "rm KOBALT.OVR; " + kobalt, "", "", End::by_itself, {}, 2},
        {"kobalt_run_name_taken", "cp KOBALT.OVR VORPA.EXE; " + kobalt + "; s=$?; rm VORPA.EXE; (exit $s)", "", "", End::by_itself, {}, 5},
        {"kobalt_ctrl_c_in_the_message", kobalt, "Look for more", "", End::ctrl_c, {}, 128 + SIGINT},
        {"kobalt_sigterm_during_the_clip", kobalt_long, "", "VORPA.EXE", End::sigterm, {}, 128 + SIGTERM},
        {"kobalt_sighup_during_the_clip", kobalt_long, "", "VORPA.EXE", End::sighup, {}, 128 + SIGHUP},
        {"kobalt_sigterm_in_the_message", kobalt, "Look for more", "", End::sigterm, {}, 128 + SIGTERM},
    };
}

// The processes started under the pane's shell, read from /proc.
std::vector<int> children_of(int pid) {
    std::vector<int> found;
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    int child = 0;
    while (list >> child) found.push_back(child);
    return found;
}

bool program_of_folder_running(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code ec;
        const fs::path cwd = fs::read_symlink(entry.path() / "cwd", ec);
        if (ec || cwd != folder) continue;
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        comm >> name;
        if (name == "vorpa" || name == "kview" || name == "kobalt" || name == "VORPA.EXE" || name == "KOBALT.OVR") return true;
    }
    return false;
}

bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds timeout = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class WaysOut : public testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, GiveTheTerminalBackAsItWas) {
    const WayOut& w = GetParam();
    const TempDir dir;
    dir.write("LONG.VOC", long_clip());
    dir.write("SHORT.VOC", short_clip());
    dir.write("BAD.VOC", VocBuilder().byte(9).take());
    dir.write("TEXT.TXT", "first line\r\nsecond line\r\n");
    fs::copy_file(test_support::program("kobalt"), dir / "kobalt");
    fs::copy_file(test_support::program("vorpa"), dir / "KOBALT.OVR");

    // The pane's shell notes the terminal mode, runs the program, and tells
    // how it ended and whether the mode is the same afterwards.
    const std::string script = "trap : INT QUIT; cd " + shell_quoted(dir.path().string()) + "; before=$(stty -g); " + w.command +
                               "; status=$?; after=$(stty -g); [ \"$before\" = \"$after\" ] && same=same || same=changed; "
                               "echo \"[exit $status] [mode $same]\"; sleep 600";
    const TmuxSession pane(script);
    const int shell = pane.pane_pid();

    if (w.end != End::by_itself) {
        const bool ready = w.ready_file.empty() ? pane.wait_for_text(w.ready_text)
                                                : eventually([&] { return fs::exists(dir / w.ready_file); });
        ASSERT_TRUE(ready) << pane.screen();
        // Give the program a moment past its first output to stand in its loop.
        std::this_thread::sleep_for(300ms);
    }
    switch (w.end) {
        case End::by_itself: break;
        case End::keys:
            for (const std::string& key : w.keys) {
                pane.send_keys({key});
                std::this_thread::sleep_for(200ms);
            }
            break;
        case End::ctrl_c: pane.send_keys({"C-c"}); break;
        case End::sigterm:
        case End::sighup:
            for (const int child : children_of(shell)) ::kill(child, w.end == End::sigterm ? SIGTERM : SIGHUP);
            break;
    }

    ASSERT_TRUE(pane.wait_for_text("[exit ", 30s)) << pane.screen();
    const std::string screen = pane.screen();
    EXPECT_NE(screen.find("[exit " + std::to_string(w.exit_status) + "]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[mode same]"), std::string::npos) << screen;
    EXPECT_EQ(pane.pane_format("#{cursor_flag}"), "1") << "cursor hidden";
    EXPECT_EQ(pane.pane_format("#{alternate_on}"), "0") << "still on the alternate screen";
    EXPECT_TRUE(eventually([&] { return !program_of_folder_running(dir.path()); }, 5s)) << "a part of the program is still running";
    if (std::string(w.name).rfind("kobalt", 0) == 0 && std::string(w.name) != "kobalt_player_missing") {
        EXPECT_TRUE(fs::exists(dir / "KOBALT.OVR")) << "the player lost its stored name";
        EXPECT_FALSE(fs::exists(dir / "VORPA.EXE")) << "the player was left under its run name";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WaysOut, testing::ValuesIn(ways_out()), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
