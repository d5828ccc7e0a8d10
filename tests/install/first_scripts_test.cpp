// The two scripts a newcomer runs first, as they meet them: tools/show in
// terminals of several sizes, with and without a display, and tools/setup
// as an ordinary user with and without sudo. Each runs on a copy of the
// script beside stand-ins for what it calls (the install, the build, apt,
// sudo, id), which leave a line in a log when they run, so that a test sees
// what would have been installed or built without installing anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux_session.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::shell_quoted;
using test_support::TempDir;

std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_script(const fs::path& p, const std::string& body) {
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
}

// A copy of tools/show whose tools/setup and tools/build only say they ran,
// and whose build leaves a show folder with a kobalt that says it started.
class ShowScript : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(top() / "tools");
        fs::copy_file(fs::path(KOBALT_SOURCE_DIR) / "tools/show", top() / "tools/show");
        const std::string log = shell_quoted(log_path().string());
        write_script(top() / "tools/setup", "echo \"setup $*\" >> " + log + "\n");
        write_script(top() / "tools/build", "echo \"build $1\" >> " + log +
                                                "\nmkdir -p build/show && printf '#!/bin/sh\\necho the show starts\\n' > "
                                                "build/show/kobalt && chmod +x build/show/kobalt\n");
    }

    fs::path top() const { return dir_ / "tree"; }
    fs::path log_path() const { return dir_ / "ran.log"; }
    std::string ran() const { return read_text(log_path()); }

private:
    TempDir dir_;
};

struct TerminalCase {
    const char* name;
    int columns;
    int rows;
    const char* settings;  // put before tools/show on its command line
    const char* said;      // on the screen when tools/show is done
    bool goes_on;          // installs, builds and starts the show
};
void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class ShowInATerminal : public ShowScript, public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(ShowInATerminal, ChecksTheScreenBeforeInstallingAnything) {
    const TerminalCase& c = GetParam();
    const test_support::TmuxSession terminal("cd " + shell_quoted(top().string()) +
                                                 " && env -u DISPLAY -u WAYLAND_DISPLAY -u KOBALT_SCREEN " + c.settings +
                                                 " tools/show; echo \"show ended: $?\"; sleep 60",
                                             c.columns, c.rows);
    ASSERT_TRUE(terminal.wait_for_text("show ended:")) << terminal.screen();
    const std::string screen = terminal.screen();
    EXPECT_NE(screen.find(c.said), std::string::npos) << screen;
    if (c.goes_on) {
        EXPECT_NE(screen.find("show ended: 0"), std::string::npos) << screen;
        EXPECT_EQ(ran(), "setup show\nbuild build\n");
    } else {
        EXPECT_NE(screen.find("show ended: 1"), std::string::npos) << screen;
        EXPECT_EQ(ran(), "") << "ran before the screen was checked";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShowInATerminal,
    ::testing::Values(
        TerminalCase{"terminal_80x25", 80, 25, "", "the show starts", true},
        TerminalCase{"terminal_120x40", 120, 40, "", "the show starts", true},
        TerminalCase{"terminal_80x24", 80, 24, "", "this terminal is 80 x 24; the show needs at least 80 x 25", false},
        TerminalCase{"terminal_79x30", 79, 30, "", "this terminal is 79 x 30; the show needs at least 80 x 25", false},
        TerminalCase{"small_terminal_says_to_enlarge_it", 80, 24, "", "Make the terminal larger", false},
        TerminalCase{"small_terminal_on_a_desktop_offers_the_window", 80, 24, "DISPLAY=:99",
                     "Or run KOBALT_SCREEN=window tools/show", false},
        TerminalCase{"window_asked_from_a_small_terminal", 80, 24, "DISPLAY=:99 KOBALT_SCREEN=window", "the show starts", true},
        TerminalCase{"window_asked_without_a_display", 80, 25, "KOBALT_SCREEN=window", "needs a display", false},
        TerminalCase{"unknown_screen_setting", 80, 25, "KOBALT_SCREEN=tv", "KOBALT_SCREEN must be", false},
        TerminalCase{"terminal_that_cannot_place_the_cursor", 80, 25, "TERM=dumb", "needs a full-screen terminal", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowScript, WithoutATerminalOrADisplaySaysSoBeforeInstalling) {
    test_support::RunOptions options;
    options.cwd = top();
    options.without_terminal = true;
    options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "KOBALT_SCREEN"};
    const auto result = test_support::run(top() / "tools/show", {}, options);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("needs a terminal of at least 80 x 25 or a display"), std::string::npos) << result.err;
    EXPECT_EQ(ran(), "");
}

TEST_F(ShowScript, WithoutATerminalButWithADisplayGoesOnToTheWindow) {
    test_support::RunOptions options;
    options.cwd = top();
    options.without_terminal = true;
    options.unset_env = {"WAYLAND_DISPLAY", "KOBALT_SCREEN"};
    options.env = {{"DISPLAY", ":99"}};
    const auto result = test_support::run(top() / "tools/show", {}, options);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "the show starts\n");
    EXPECT_EQ(ran(), "setup show\nbuild build\n");
}

// tools/setup run by a user who is not root, with one package missing:
// `id -u` says 1000, dpkg knows no package, and apt-get and sudo (when there
// is one) only write what they were asked into the log. The PATH holds these
// and the few programs the script needs, and nothing else.
struct UserCase {
    const char* name;
    bool with_sudo;
    int exit_code;
    std::vector<std::string> said;  // on standard output and error, together
    std::string ran;                // the log of sudo and apt-get
};
void PrintTo(const UserCase& c, std::ostream* os) { *os << c.name; }

class SetupAsAUser : public ::testing::TestWithParam<UserCase> {};

TEST_P(SetupAsAUser, InstallsThroughSudoOrSaysWhatIsNeeded) {
    const UserCase& c = GetParam();
    const TempDir dir;
    const fs::path bin = dir / "bin";
    fs::create_directories(dir / "tree/tools");
    fs::create_directories(bin);
    fs::copy_file(fs::path(KOBALT_SOURCE_DIR) / "tools/setup", dir / "tree/tools/setup");
    for (const char* program : {"bash", "grep", "env"}) fs::create_symlink(fs::path("/usr/bin") / program, bin / program);
    const std::string log = shell_quoted((dir / "ran.log").string());
    write_script(bin / "id", "[ \"$1\" = -u ] && echo 1000\n");
    write_script(bin / "dpkg-query", "exit 1\n");
    // apt's own lines (what it fetches, a line per package) reach the user.
    write_script(bin / "apt-get", "echo \"apt-get $*\" >> " + log + "\necho \"apt's progress: $3\"\n");
    if (c.with_sudo) write_script(bin / "sudo", "echo \"sudo $1\" >> " + log + "\nexec \"$@\"\n");

    test_support::RunOptions options;
    options.env = {{"PATH", bin.string()}};
    const auto result = test_support::run("/usr/bin/bash", {(dir / "tree/tools/setup").string(), "show"}, options);
    const std::string said = result.out + result.err;
    EXPECT_EQ(result.exit_code, c.exit_code) << said;
    for (const std::string& text : c.said) EXPECT_NE(said.find(text), std::string::npos) << text << " not in:\n" << said;
    EXPECT_EQ(said.find("command not found"), std::string::npos) << said;
    EXPECT_EQ(read_text(dir / "ran.log"), c.ran);
}

// The show's packages, as tools/setup lists them (its show_packages array,
// comments left out), joined by spaces.
std::string show_packages() {
    std::istringstream script(read_text(fs::path(KOBALT_SOURCE_DIR) / "tools/setup"));
    std::string line, packages;
    bool inside = false;
    while (std::getline(script, line)) {
        if (!inside) {
            inside = line.rfind("show_packages=(", 0) == 0;
            continue;
        }
        if (line.rfind(")", 0) == 0) break;
        std::istringstream words(line.substr(0, line.find('#')));
        for (std::string word; words >> word;) packages += (packages.empty() ? "" : " ") + word;
    }
    return packages;
}
const std::string SHOW_PACKAGES = show_packages();
const std::string SHOW_PACKAGE_COUNT = std::to_string(std::count(SHOW_PACKAGES.begin(), SHOW_PACKAGES.end(), ' ') + 1);
const std::string APT = "apt-get -o DPkg::Lock::Timeout=600 ";

// tools/setup web as root on a machine whose apt knows no source packages:
// the package entries are written again as source entries, stanza by
// stanza and line by line (comments, stanzas that already have sources
// and source-only ones left out), then the lists are updated and the
// resampler's source fetched. apt's folder is the test's own.
TEST(SetupForTheWeb, AddsTheMachinesPackageEntriesAsSourceEntries) {
    const TempDir dir;
    const fs::path bin = dir / "bin", apt = dir / "apt";
    fs::create_directories(dir / "tree/tools");
    fs::create_directories(bin);
    fs::create_directories(apt / "sources.list.d");
    fs::copy_file(fs::path(KOBALT_SOURCE_DIR) / "tools/setup", dir / "tree/tools/setup");
    for (const char* program : {"bash", "grep", "env", "awk", "sed", "mktemp", "rm", "install", "cat"})
        fs::create_symlink(fs::path("/usr/bin") / program, bin / program);
    const std::string log = shell_quoted((dir / "ran.log").string());
    write_script(bin / "id", "[ \"$1\" = -u ] && echo 0\n");
    write_script(bin / "dpkg-query", "echo 'install ok installed'\n");
    write_script(bin / "apt-cache", "echo \"apt-cache $*\" >> " + log + "\n");
    write_script(bin / "apt-get", "echo \"apt-get $*\" >> " + log + "\n");
    write_script(dir / "tree/tools/samplerate_source", "echo samplerate_source >> " + log + "\n");
    std::ofstream(apt / "sources.list.d/debian.sources") << "Types: deb\n"
                                                            "# a mirror's comment\n"
                                                            "URIs: http://archive.example/debian\n"
                                                            "Suites: stable stable-updates\n"
                                                            "Components: main\n"
                                                            "Signed-By: /usr/share/keyrings/example.gpg\n"
                                                            "\n"
                                                            "Types: deb deb-src\n"
                                                            "URIs: http://both.example/debian\n"
                                                            "Suites: stable\n"
                                                            "\n"
                                                            "Types: deb-src\n"
                                                            "URIs: http://sources.example/debian\n"
                                                            "Suites: stable\n";
    std::ofstream(apt / "sources.list") << "# deb http://commented.example/debian stable main\n"
                                           "deb [signed-by=/k.gpg] http://lines.example/debian stable main\n"
                                           "deb http://both.example/debian stable main\n"
                                           "deb-src http://both.example/debian stable main\n";

    test_support::RunOptions options;
    options.env = {{"PATH", bin.string()}, {"KOBALT_APT_ETC", apt.string()}};
    const auto result = test_support::run("/usr/bin/bash", {(dir / "tree/tools/setup").string(), "web"}, options);
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(read_text(apt / "sources.list.d/kobalt-deb-src.sources"),
              "Types: deb-src\n"
              "URIs: http://archive.example/debian\n"
              "Suites: stable stable-updates\n"
              "Components: main\n"
              "Signed-By: /usr/share/keyrings/example.gpg\n"
              "\n");
    EXPECT_EQ(read_text(apt / "sources.list.d/kobalt-deb-src.list"), "deb-src [signed-by=/k.gpg] http://lines.example/debian stable main\n");
    EXPECT_EQ(read_text(dir / "ran.log"), "apt-cache showsrc libsamplerate\n" + APT + "update\nsamplerate_source\n");
}

INSTANTIATE_TEST_SUITE_P(
    Users, SetupAsAUser,
    ::testing::Values(UserCase{"without_sudo",
                               false,
                               1,
                               {"these Debian packages are missing: " + SHOW_PACKAGES, "run as root, or install sudo"},
                               ""},
                      UserCase{"with_sudo",
                               true,
                               0,
                               {"installing " + SHOW_PACKAGE_COUNT + " packages", "step 1 of 2", "apt's progress: update", "step 2 of 2",
                                "apt's progress: install"},
                               "sudo env\n" + APT + "update\nsudo env\n" + APT + "install -y --no-install-recommends " +
                                   SHOW_PACKAGES + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
