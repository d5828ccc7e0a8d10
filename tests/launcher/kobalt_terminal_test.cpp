// The real kobalt in a real terminal (tmux, 80 x 25) in a temporary show
// folder: the full show, the short path, the hand-off's failures, the
// player's names after every run, and an end from outside during the clip.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/launcher/kobalt_show_folder.hpp"
#include "tests/launcher/show_screens.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace std::chrono_literals;
using launcher_tests::ShowFolder;
using test_support::TmuxSession;

const std::string MESSAGE = "Look for more coming soon from ... Kobalt! - ZUX";
const std::string FIRST_CREDIT = "This has been a Brackwell Production";

std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> names_in(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// The title picture's rows as its source gives them.
std::vector<std::string> title_picture_rows() {
    std::ifstream in(std::filesystem::path(KOBALT_SOURCE_DIR) / "launcher" / "title_picture.txt");
    std::string line;
    while (std::getline(in, line) && line != "[picture]") {
    }
    std::vector<std::string> rows;
    for (int i = 0; i < 25 && std::getline(in, line); ++i) rows.push_back(line);
    return rows;
}

bool shows_title_picture(const TmuxSession& terminal) {
    const std::vector<std::string> rows = terminal.rows();
    return rows.size() >= 25 && std::vector<std::string>(rows.begin(), rows.begin() + 25) == title_picture_rows();
}

// Only `text` on the screen, on one row; every other row blank.
bool only_text_on_screen(const std::vector<std::string>& rows, const std::string& text) {
    int found = 0;
    for (const std::string& row : rows) {
        if (row.find_first_not_of(' ') == std::string::npos) continue;
        if (row.find(text) == std::string::npos) return false;
        ++found;
    }
    return found == 1;
}

void expect_player_stored(const ShowFolder& folder) {
    EXPECT_TRUE(folder.has("KOBALT.OVR"));
    EXPECT_FALSE(folder.has("VORPA.EXE"));
}

// A WAV file's length in seconds and whether any sample is not zero.
struct Sound {
    double seconds = 0;
    bool audible = false;
};
Sound measure_wav(const std::filesystem::path& p) {
    const std::vector<std::uint8_t> bytes = test_support::read_file(p);
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    Sound sound;
    std::uint32_t rate = 0, block_align = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
        const std::uint32_t size = u32(at + 4);
        if (id == "fmt ") {
            rate = u32(at + 12);
            block_align = static_cast<std::uint32_t>(bytes[at + 20] | bytes[at + 21] << 8);
        } else if (id == "data" && rate != 0 && block_align != 0) {
            const std::size_t end = std::min(bytes.size(), at + 8 + size);
            sound.seconds = static_cast<double>(end - at - 8) / block_align / rate;
            for (std::size_t i = at + 8; i < end; ++i) sound.audible = sound.audible || bytes[i] != 0;
        }
        at += 8 + size + (size & 1);
    }
    return sound;
}

// The voice clip: 8516 + 18825 samples and 3200 samples of silence at 8000 Hz.
constexpr double CLIP_SECONDS = (8516.0 + 3200.0 + 18825.0) / 8000.0;

TEST(KobaltInTerminal, FullShowWithThePlayerFromTheClipToTheScreenGivenBack) {
    ShowFolder folder;
    folder.with_real_player();
    const auto sound = folder / "clip.wav";
    const auto terminal = folder.start("", "VORPA_AUDIO=" + test_support::shell_quoted("file:" + sound.string()));

    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    expect_player_stored(folder);  // the hand-off is over once the message pulses
    const std::vector<std::string> rows = terminal->rows();
    ASSERT_GE(rows.size(), 13u);
    EXPECT_EQ(rows[12].find(MESSAGE), 15u);  // row 13 from column 16
    EXPECT_TRUE(only_text_on_screen(rows, MESSAGE)) << terminal->screen();

    terminal->send_keys({"x"});
    ASSERT_TRUE(terminal->wait_for_text(FIRST_CREDIT)) << terminal->screen();
    ASSERT_TRUE(terminal->wait_for_text("[exit 0]")) << terminal->screen();
    // The user's screen (blank here) is back, with nothing of the show on it.
    EXPECT_TRUE(only_text_on_screen(terminal->rows(), "[exit 0]")) << terminal->screen();
    terminal->send_keys({"Enter"});
    EXPECT_TRUE(terminal->wait_for_text("[read ]")) << "the closing wait took the key\n" << terminal->screen();
    expect_player_stored(folder);

    // The player sounded the clip.
    if (!std::filesystem::exists(sound)) {
        // Tell a launcher that lost the clip from a player that sounds nothing yet.
        test_support::TempDir alone;
        test_support::RunOptions options;
        options.env.emplace_back("VORPA_AUDIO", "file:" + (alone / "clip.wav").string());
        test_support::run(test_support::program("vorpa"), {(folder / "KOBALT.DAT").string()}, options);
        ASSERT_FALSE(std::filesystem::exists(alone / "clip.wav")) << "the player sounds the clip, but not under the launcher";
        GTEST_SKIP() << "the player renders no sound to a file yet";
    }
    const Sound measured = measure_wav(sound);
    EXPECT_NEAR(measured.seconds, CLIP_SECONDS, 0.1);
    EXPECT_TRUE(measured.audible);
}

TEST(KobaltInTerminal, AKeyDuringTheClipInRealTimeIsLeftByThePlayerAndEndsTheAnimation) {
    ShowFolder folder;
    folder.with_real_player();
    const auto terminal = folder.start("", "VORPA_AUDIO=none");
    ASSERT_TRUE(terminal->wait_for([&](const std::string&) { return shows_title_picture(*terminal); })) << terminal->screen();
    ASSERT_TRUE(folder.has("VORPA.EXE")) << "the clip is over already";
    terminal->send_keys({"k"});
    // No other key: the show runs to its end on the key typed during the clip.
    ASSERT_TRUE(terminal->wait_for_text("[exit 0]", 15s)) << terminal->screen();
    terminal->send_keys({"Enter"});
    EXPECT_TRUE(terminal->wait_for_text("[read ]")) << terminal->screen();
    expect_player_stored(folder);
}

TEST(KobaltInTerminal, TitlePictureStaysWhilePlayerRunsAndAKeyDuringTheClipEndsTheAnimation) {
    ShowFolder folder;
    // A player that notes how it was started and plays until told to stop.
    folder.with_player_script(
        "echo \"$0 $*\" > started.txt\n"
        "out=$(readlink /proc/$$/fd/1); echo \"$out\" > output.txt\n"
        "ls > names.txt\n"
        "while [ ! -e stop ]; do sleep 0.05; done\n");
    const auto terminal = folder.start();

    ASSERT_TRUE(terminal->wait_for([&](const std::string&) { return shows_title_picture(*terminal); })) << terminal->screen();
    const std::string colours = terminal->screen_with_colours();
    EXPECT_NE(colours.find("\x1b[45m"), std::string::npos) << "magenta background";
    EXPECT_NE(colours.find("\x1b[5m"), std::string::npos) << "blinking cells";
    EXPECT_TRUE(folder.has("VORPA.EXE"));
    EXPECT_FALSE(folder.has("KOBALT.OVR"));

    terminal->send_keys({"k"});
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(shows_title_picture(*terminal)) << "the picture stays while the player runs";
    folder.write_stop();

    // No other key: the key typed during the clip ends the animation after
    // its first frame and the closing wait takes it.
    ASSERT_TRUE(terminal->wait_for_text("[exit 0]", 10s)) << terminal->screen();
    terminal->send_keys({"Enter"});
    EXPECT_TRUE(terminal->wait_for_text("[read ]")) << terminal->screen();

    EXPECT_EQ(read_text(folder / "started.txt"), "./VORPA.EXE KOBALT.DAT\n");
    EXPECT_EQ(read_text(folder / "output.txt"), "/dev/null\n");
    const std::string names = read_text(folder / "names.txt");
    EXPECT_NE(names.find("VORPA.EXE"), std::string::npos);
    EXPECT_EQ(names.find("KOBALT.OVR"), std::string::npos);
    expect_player_stored(folder);
}

TEST(KobaltInTerminal, AProgramFilePlayerRunsUnderItsRunName) {
    // Linux refuses to run a program file that is open for writing; the
    // launcher must not hold its existence-test handle through the run. The
    // stand-in player is a real program: rm, which removes the clip.
    ShowFolder folder;
    std::filesystem::copy_file("/bin/rm", folder / "KOBALT.OVR");
    const auto terminal = folder.start();
    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    EXPECT_FALSE(folder.has("KOBALT.DAT")) << "the player did not run";
    terminal->send_keys({"x"});
    ASSERT_TRUE(terminal->wait_for_text("[exit 0]")) << terminal->screen();
    expect_player_stored(folder);
}

TEST(KobaltInTerminal, APlayerThatCannotBeRunGoesByWithoutAWord) {
    // The shell's complaint about it must not land on the screen.
    ShowFolder folder;
    folder.with_player_script("touch ran.txt\n");
    std::filesystem::permissions(folder / "KOBALT.OVR", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto terminal = folder.start();
    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    EXPECT_TRUE(only_text_on_screen(terminal->rows(), MESSAGE)) << terminal->screen();
    EXPECT_FALSE(folder.has("ran.txt"));
    terminal->send_keys({"x"});
    ASSERT_TRUE(terminal->wait_for_text("[exit 0]")) << terminal->screen();
    expect_player_stored(folder);
}

TEST(KobaltInTerminal, ShortPathLeavesTheMessageStandingAndTheKeyForTheNextReader) {
    ShowFolder folder;
    folder.with_player_script("touch ran.txt\n");
    const auto terminal = folder.start("a");
    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    const std::vector<std::string> rows = terminal->rows();
    EXPECT_EQ(rows[12].find(MESSAGE), 15u);
    EXPECT_TRUE(only_text_on_screen(rows, MESSAGE)) << "the screen is cleared\n" << terminal->screen();

    terminal->send_keys({"x"});
    ASSERT_TRUE(terminal->wait_for_text("[exit 0]")) << terminal->screen();
    EXPECT_EQ(terminal->rows()[12].find(MESSAGE), 15u) << "the message stays\n" << terminal->screen();
    terminal->send_keys({"Enter"});
    EXPECT_TRUE(terminal->wait_for_text("[read x]")) << terminal->screen();
    EXPECT_FALSE(folder.has("ran.txt"));
    expect_player_stored(folder);
}

TEST(KobaltInTerminal, ShortPathClearsTheScreenItFindsAsClearDoes) {
    ShowFolder folder;
    folder.with_player_script("touch ran.txt\n");
    // Text on the normal screen, and the cursor below it, when the launcher starts.
    const auto terminal = folder.start("a", "printf 'line one\\nline two\\nline three\\n';");
    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    EXPECT_TRUE(only_text_on_screen(terminal->rows(), MESSAGE)) << "the screen is cleared\n" << terminal->screen();
    terminal->send_keys({"x"});
    EXPECT_TRUE(terminal->wait_for_text("[exit 0]")) << terminal->screen();
}

TEST(KobaltInTerminal, CtrlCDuringTheClipEndsThePlayerAndTheShowGoesOn) {
    ShowFolder folder;
    folder.with_player_script("while :; do sleep 0.05; done\n");
    const auto terminal = folder.start();
    ASSERT_TRUE(terminal->wait_for([&](const std::string&) { return shows_title_picture(*terminal); })) << terminal->screen();
    terminal->send_keys({"C-c"});
    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    expect_player_stored(folder);
    terminal->send_keys({"x"});
    EXPECT_TRUE(terminal->wait_for_text("[exit 0]")) << terminal->screen();
}

struct BreakCase {
    const char* name;
    const char* key;
    int exit_code;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class KobaltBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(KobaltBreak, EndsTheLauncherWithTheTerminalRestored) {
    ShowFolder folder;
    folder.with_player_script("touch ran.txt\n");
    const auto terminal = folder.start("a");
    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    terminal->send_keys({GetParam().key});
    ASSERT_TRUE(terminal->wait_for_text("[exit " + std::to_string(GetParam().exit_code) + "]")) << terminal->screen();
    terminal->send_keys({"hello", "Enter"});
    EXPECT_TRUE(terminal->wait_for_text("hello\n[read hello]")) << terminal->screen();
}

INSTANTIATE_TEST_SUITE_P(Keys, KobaltBreak,
                         ::testing::Values(BreakCase{"ctrl_c", "C-c", 130}, BreakCase{"ctrl_backslash", "C-\\", 131}),
                         [](const auto& info) { return std::string(info.param.name); });

using launcher_tests::FailureCase;

class KobaltHandOffFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(KobaltHandOffFailure, StopsWithTheRuntimeErrorAndChangesNoName) {
    ShowFolder folder;
    if (GetParam().stored_player) folder.with_player_script("touch ran.txt\n");
    if (GetParam().run_name_taken) folder.executable("VORPA.EXE", "#!/bin/sh\necho another program\n");
    const std::set<std::string> before = names_in(folder.path());
    const std::string player_before = GetParam().stored_player ? read_text(folder / "KOBALT.OVR") : "";

    const auto terminal = folder.start();
    const std::string exit_line = "[exit " + std::to_string(GetParam().exit_code) + "]";
    ASSERT_TRUE(terminal->wait_for_text(exit_line)) << terminal->screen();
    const std::vector<std::string> rows = terminal->rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], GetParam().message) << terminal->screen();
    EXPECT_EQ(rows[1], exit_line);

    EXPECT_EQ(names_in(folder.path()), before);
    EXPECT_FALSE(folder.has("ran.txt"));
    if (GetParam().stored_player) {
        EXPECT_EQ(read_text(folder / "KOBALT.OVR"), player_before);
    }
    if (GetParam().run_name_taken) {
        EXPECT_EQ(read_text(folder / "VORPA.EXE"), "#!/bin/sh\necho another program\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KobaltHandOffFailure,
    ::testing::ValuesIn(launcher_tests::HAND_OFF_FAILURES),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KobaltInTerminal, ATerminalSmallerThanTheScreenIsRefusedBeforeAnythingHappens) {
    ShowFolder folder;
    folder.with_player_script("touch ran.txt\n");
    const auto terminal = folder.start("", "", 80, 24);
    ASSERT_TRUE(terminal->wait_for_text("[exit 1]")) << terminal->screen();
    EXPECT_NE(terminal->screen().find("kobalt: "), std::string::npos) << terminal->screen();
    EXPECT_FALSE(folder.has("ran.txt"));
    expect_player_stored(folder);
}

// Makes a file one that root may not change either (the immutable flag),
// for as long as this lives.
class Immutable {
public:
    explicit Immutable(std::filesystem::path file) : file_(std::move(file)) {
        set_ = test_support::run("/usr/bin/chattr", {"+i", file_.string()}).exit_code == 0;
    }
    ~Immutable() {
        if (set_) test_support::run("/usr/bin/chattr", {"-i", file_.string()});
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool set() const { return set_; }

private:
    std::filesystem::path file_;
    bool set_ = false;
};

TEST(KobaltInTerminal, APlayerThatMayNotBeChangedIsRefusedWithAccessDenied) {
    ShowFolder folder;
    folder.with_player_script("touch ran.txt\n");
    std::filesystem::permissions(folder / "KOBALT.OVR", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root may write a file without write permission, but not an immutable one.
    std::optional<Immutable> immutable;
    if (::geteuid() == 0) {
        immutable.emplace(folder / "KOBALT.OVR");
        if (!immutable->set()) GTEST_SKIP() << "root may write any file, and this file system has no immutable flag";
    }
    const auto terminal = folder.start();
    ASSERT_TRUE(terminal->wait_for_text("[exit 5]")) << terminal->screen();
    EXPECT_EQ(terminal->rows()[0], "Runtime error 005 at 0000:0137.");
    expect_player_stored(folder);
}

TEST(KobaltInTerminal, ATerminalThatGoesAwayUnheardEndsTheLauncherWithAMessage) {
    ShowFolder folder;
    folder.with_player_script("exit 0\n");
    auto terminal = std::make_unique<TmuxSession>("cd " + test_support::shell_quoted(folder.path().string()) +
                                                  " && trap '' HUP && ./kobalt > out.txt 2> err.txt");
    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    terminal.reset();  // the window closes; kobalt ignores the hang-up, as under nohup

    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (read_text(folder / "err.txt").empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(read_text(folder / "err.txt"), "kobalt: the terminal has gone away\n");
    expect_player_stored(folder);
}

TEST(KobaltInTerminal, EndedFromOutsideDuringTheClipPutsTheStoredNameBackAndTheTerminalTooEnds) {
    ShowFolder folder;
    folder.with_player_script("echo $$ > player.pid\nwhile :; do sleep 0.05; done\n");
    const auto terminal = folder.start();
    ASSERT_TRUE(terminal->wait_for([&](const std::string&) { return shows_title_picture(*terminal); })) << terminal->screen();
    ASSERT_TRUE(terminal->wait_for([&](const std::string&) { return folder.has("player.pid"); }));

    // The pane's shell started kobalt.
    const std::string children = read_text("/proc/" + std::to_string(terminal->pane_pid()) + "/task/" +
                                           std::to_string(terminal->pane_pid()) + "/children");
    const pid_t kobalt = std::stoi(children);
    ASSERT_EQ(read_text("/proc/" + std::to_string(kobalt) + "/comm"), "kobalt\n");
    ASSERT_EQ(::kill(kobalt, SIGTERM), 0);

    ASSERT_TRUE(terminal->wait_for_text("[exit 143]")) << terminal->screen();
    expect_player_stored(folder);
    const pid_t player = std::stoi(read_text(folder / "player.pid"));
    EXPECT_NE(::kill(player, 0), 0) << "the player still runs";
    // The terminal is back in its normal mode: typed text echoes and a line ends at Enter.
    terminal->send_keys({"hello", "Enter"});
    EXPECT_TRUE(terminal->wait_for_text("[read hello]")) << terminal->screen();
    EXPECT_NE(terminal->screen().find("hello\n"), std::string::npos) << "typed text echoes\n" << terminal->screen();
}

}  // namespace
