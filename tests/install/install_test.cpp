// The package as cmake --install lays it out in a temporary prefix: the
// installed kobalt run in a real terminal from a folder that has nothing to
// do with the show, two at once, ended in every way, and the manual pages
// as man shows them. Every run points TMPDIR at a folder of the test, so
// that its private folders can be seen while it runs and missed afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux_session.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::TempDir;
using test_support::TmuxSession;

const std::string MESSAGE = "Look for more coming soon from ... Kobalt! - ZUX";
const std::string FIRST_CREDIT = "This has been a Brackwell Production";

std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> entries_of(const fs::path& dir) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(dir)) entries.push_back(entry.path());
    return entries;
}

// The process ids that `pid` started.
std::vector<int> children_of(int pid) {
    std::istringstream in(read_text("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
    std::vector<int> children;
    for (int child = 0; in >> child;) children.push_back(child);
    return children;
}

// Alive and not a zombie.
bool is_running(int pid) {
    return ::kill(pid, 0) == 0 && read_text("/proc/" + std::to_string(pid) + "/stat").find(") Z") == std::string::npos;
}

// A prefix made by cmake --install from this build, a user's folder that
// has nothing of the show in it, and the temporary area for the runs.
class InstalledShow : public ::testing::Test {
protected:
    void SetUp() override {
        // Core dumps on, as far as this machine allows: a program ended by
        // SIGQUIT must not leave one in the user's folder either.
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = core.rlim_max;
        ::setrlimit(RLIMIT_CORE, &core);
        install_into(prefix());
    }

    fs::path prefix() const { return root_ / "prefix"; }
    const fs::path& user_folder() const { return user_.path(); }
    const fs::path& temporary_area() const { return area_.path(); }

    static void install_into(const fs::path& prefix) {
        const test_support::RunResult installed =
            test_support::run(KOBALT_CMAKE_COMMAND, {"--install", KOBALT_BUILD_DIR, "--prefix", prefix.string()});
        ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
    }

    // The installed kobalt, found on the PATH, started in an 80 x 25
    // terminal in the user's folder; when it ends the pane shows
    // "[exit N]", then waits for a line and shows it as "[read TEXT]".
    std::unique_ptr<TmuxSession> start(const std::string& arguments, const std::string& environment = "VORPA_AUDIO=none",
                                       int rows = 25) const {
        using test_support::shell_quoted;
        const std::string command = "trap : INT QUIT; cd " + shell_quoted(user_folder().string()) +
                                    " && PATH=" + shell_quoted((prefix() / "bin").string()) + ":\"$PATH\" TMPDIR=" +
                                    shell_quoted(temporary_area().string()) + " " + environment + " kobalt " + arguments +
                                    "; echo \"[exit $?]\"; read line; echo \"[read $line]\"; sleep 600";
        return std::make_unique<TmuxSession>(command, 80, rows);
    }

    // The private folders of the runs now going on.
    std::vector<fs::path> private_folders() const { return entries_of(temporary_area()); }

    // Nothing of any run is left: the user's folder as it was (empty), no
    // private folder.
    void expect_nothing_left() const {
        EXPECT_TRUE(entries_of(user_folder()).empty()) << "left in the user's folder: " << entries_of(user_folder()).front();
        EXPECT_TRUE(private_folders().empty()) << "left in the temporary area: " << private_folders().front();
    }

    // Waits until `ready` holds of the private folders.
    bool wait_for_folders(const std::function<bool(const std::vector<fs::path>&)>& ready) const {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (ready(private_folders())) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // Waits until the one run's private folder holds the player under its
    // run name: the clip plays.
    bool wait_for_the_clip() const {
        return wait_for_folders([](const std::vector<fs::path>& folders) {
            return folders.size() == 1 && fs::exists(folders[0] / "VORPA.EXE");
        });
    }

private:
    TempDir root_;
    TempDir user_;
    TempDir area_;
};

TEST_F(InstalledShow, PutsTheProgramsOnThePathTheManualPagesInSectionOneAndTheShowInShare) {
    for (const char* name : {"bin/vorpa", "bin/kview", "bin/kobalt", "bin/kobalt-make", "share/man/man1/vorpa.1.gz",
                             "share/man/man1/kview.1.gz", "share/man/man1/kobalt.1.gz", "share/man/man1/kobalt-make.1.gz",
                             "share/kobalt/KOBALT.OVR", "share/kobalt/KOBALT.DAT",
                             "share/doc/kobalt/copyright", "share/doc/kobalt/changelog.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix() / name)) << name;
    }
    // Compressed as Debian keeps them: gzip with no name or time stamp (bytes 3 to 7 zero).
    for (const char* name : {"share/man/man1/vorpa.1.gz", "share/doc/kobalt/changelog.gz"}) {
        const std::string gz = read_text(prefix() / name);
        ASSERT_GE(gz.size(), 10u) << name;
        EXPECT_EQ(gz.substr(0, 2), "\x1f\x8b") << name;
        EXPECT_EQ(gz.substr(3, 5), std::string(5, '\0')) << name << ": no flags, no time stamp";
    }
    for (const char* program : {"bin/vorpa", "bin/kview", "bin/kobalt"}) {
        EXPECT_NE(fs::status(prefix() / program).permissions() & fs::perms::others_exec, fs::perms::none) << program;
    }
    // The show's player is the player.
    EXPECT_EQ(test_support::read_file(prefix() / "share/kobalt/KOBALT.OVR"), test_support::read_file(prefix() / "bin/vorpa"));
    test_support::RunOptions rendering;
    rendering.env = {{"VORPA_AUDIO", "file:" + (user_folder() / "clip.wav").string()}};
    const test_support::RunResult played =
        test_support::run(prefix() / "bin/vorpa", {(prefix() / "share/kobalt/KOBALT.DAT").string()}, rendering);
    EXPECT_EQ(played.exit_code, 0) << played.out;
}

TEST(DebianPackage, DependsOnTheSharedLibrariesAndHoldsTheInstall) {
    TempDir out;
    test_support::RunOptions options;
    options.timeout = std::chrono::seconds(170);
    const test_support::RunResult packed = test_support::run(
        KOBALT_CPACK_COMMAND,
        {"-G", "DEB", "--config", std::string(KOBALT_BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path().string()}, options);
    ASSERT_EQ(packed.exit_code, 0) << packed.out << packed.err;
    std::vector<fs::path> debs;
    for (const fs::path& p : entries_of(out.path())) {
        if (p.extension() == ".deb") debs.push_back(p);
    }
    ASSERT_EQ(debs.size(), 1u);
    EXPECT_EQ(debs[0].filename().string().rfind("kobalt_", 0), 0u) << debs[0];
    EXPECT_NE(debs[0].filename().string().find("_amd64.deb"), std::string::npos) << debs[0];

    const std::string depends = test_support::run("/usr/bin/dpkg-deb", {"-f", debs[0].string(), "Depends"}).out;
    for (const char* library : {"libc6", "libstdc++6", "libsdl2-2.0-0", "libsndfile1", "libncursesw6", "libtinfo6", "libwebp7"}) {
        EXPECT_NE(depends.find(std::string(library) + " ("), std::string::npos) << library << " in " << depends;
    }
    EXPECT_EQ(test_support::run("/usr/bin/dpkg-deb", {"-f", debs[0].string(), "Recommends"}).out, "man-db\n");
    const std::string contents = test_support::run("/usr/bin/dpkg-deb", {"-c", debs[0].string()}).out;
    for (const char* file : {"./usr/bin/vorpa", "./usr/bin/kview", "./usr/bin/kobalt", "./usr/libexec/kobalt/kobalt",
                             "./usr/share/kobalt/KOBALT.DAT", "./usr/share/kobalt/KOBALT.OVR -> ../../bin/vorpa",
                             "./usr/share/man/man1/vorpa.1.gz", "./usr/share/man/man1/kview.1.gz",
                             "./usr/share/man/man1/kobalt.1.gz", "./usr/bin/kobalt-make", "./usr/share/man/man1/kobalt-make.1.gz",
                             "./usr/share/doc/kobalt/copyright",
                             "./usr/share/doc/kobalt/changelog.gz", "./usr/share/applications/kobalt.desktop",
                             "./usr/share/pixmaps/kobalt.png"}) {
        EXPECT_NE(contents.find(std::string(file) + "\n"), std::string::npos) << file << " in\n" << contents;
    }

    // Debian's own checks of a package: no error and no warning (the
    // informational tags are about the build flags, which tools/package sets).
    if (!fs::exists("/usr/bin/lintian")) GTEST_SKIP() << "lintian is not installed (tools/setup installs it)";
    test_support::RunOptions linting;
    linting.timeout = std::chrono::seconds(120);
    // lintian leaves a folder of its own in TMPDIR (mldbm-elf-*): it gets one of the test's.
    const TempDir lintian_tmp;
    linting.env = {{"TMPDIR", lintian_tmp.path().string()}};
    const test_support::RunResult linted = test_support::run("/usr/bin/lintian", {"--fail-on", "none", debs[0].string()}, linting);
    ASSERT_EQ(linted.exit_code, 0) << linted.out << linted.err;
    std::istringstream tags(linted.out);
    for (std::string line; std::getline(tags, line);) {
        EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line;
    }
}

class ManualPage : public InstalledShow, public ::testing::WithParamInterface<std::string> {};

TEST_P(ManualPage, RendersWithoutWarnings) {
    const fs::path page = prefix() / "share/man/man1" / (GetParam() + ".1.gz");
    test_support::RunOptions options;
    // A locale that always exists: man complains on standard error of one that does not.
    options.env = {{"MANWIDTH", "80"}, {"LC_ALL", "C.UTF-8"}};
    const test_support::RunResult shown = test_support::run("/usr/bin/man", {"--warnings", "-l", page.string()}, options);
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    std::string title = GetParam();
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(shown.out.rfind(title + "(1)", 0), 0u) << shown.out;
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "ENVIRONMENT", "EXIT STATUS", "DIAGNOSTICS", "EXAMPLES"}) {
        EXPECT_NE(shown.out.find("\n" + std::string(section) + "\n"), std::string::npos) << section;
    }
    std::istringstream lines(shown.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u + 8u) << "wider than 80 columns: " << line;  // UTF-8 hyphens count as bytes
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ManualPage, ::testing::Values("vorpa", "kview", "kobalt", "kobalt-make"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(InstalledShow, ShortPathFromAnUnrelatedFolderLeavesOnlyTheMessage) {
    const auto terminal = start("a");
    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    EXPECT_EQ(terminal->rows()[12].find(MESSAGE), 15u) << "the parameter reached the launcher\n" << terminal->screen();

    // The run's folder: private, with its own copies of the show's files.
    const std::vector<fs::path> folders = private_folders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(fs::status(folders[0]).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folders[0] / "KOBALT.OVR")));
    EXPECT_NE(fs::status(folders[0] / "KOBALT.OVR").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(fs::is_regular_file(folders[0] / "KOBALT.DAT"));

    terminal->send_keys({"x"});
    ASSERT_TRUE(terminal->wait_for_text("[exit 0]")) << terminal->screen();
    EXPECT_EQ(terminal->rows()[12].find(MESSAGE), 15u) << "the message stays\n" << terminal->screen();
    terminal->send_keys({"Enter"});
    EXPECT_TRUE(terminal->wait_for_text("[read x]")) << "the key is left for the shell\n" << terminal->screen();
    expect_nothing_left();
}

TEST_F(InstalledShow, TwoFullShowsAtOnceInOneFolderEachInAFolderOfItsOwn) {
    const auto first = start("");
    const auto second = start("");
    // Neither run ends before its message has had a key: both stand at once.
    ASSERT_TRUE(wait_for_folders([](const std::vector<fs::path>& folders) { return folders.size() == 2; }))
        << first->screen() << second->screen();

    for (const auto* terminal : {first.get(), second.get()}) {
        ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
        terminal->send_keys({"x"});
        ASSERT_TRUE(terminal->wait_for_text(FIRST_CREDIT)) << terminal->screen();
        terminal->send_keys({"y"});
    }
    for (const auto* terminal : {first.get(), second.get()}) {
        ASSERT_TRUE(terminal->wait_for_text("[exit 0]")) << terminal->screen();
    }
    expect_nothing_left();
}

TEST_F(InstalledShow, AShowWithTheSoundDeviceAndNoRuntimeFolderLeavesNothingInTheTemporaryAreaOrTheHome) {
    // Without XDG_RUNTIME_DIR a sound server's client can make a runtime
    // folder of its own in TMPDIR (and a link to it in the home).
    const TempDir home;
    const auto terminal =
        start("", "HOME=" + test_support::shell_quoted(home.path().string()) + " env -u XDG_RUNTIME_DIR -u VORPA_AUDIO");
    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    terminal->send_keys({"x"});
    ASSERT_TRUE(terminal->wait_for_text(FIRST_CREDIT)) << terminal->screen();
    terminal->send_keys({"y"});
    ASSERT_TRUE(terminal->wait_for_text("[exit 0]")) << terminal->screen();
    expect_nothing_left();
    EXPECT_TRUE(entries_of(home.path()).empty()) << "left in the home: " << entries_of(home.path()).front();
}

TEST_F(InstalledShow, ASoundFileNamedInTheUsersFolderIsWrittenThere) {
    // The player runs in the private folder; the file it is told to write
    // must still land where the user named it.
    fs::create_directory(user_folder() / "takes");
    const auto terminal = start("", "VORPA_AUDIO=file:takes/clip.wav");
    ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    terminal->send_keys({"x"});
    ASSERT_TRUE(terminal->wait_for_text(FIRST_CREDIT)) << terminal->screen();
    terminal->send_keys({"y"});
    ASSERT_TRUE(terminal->wait_for_text("[exit 0]")) << terminal->screen();

    const fs::path clip = user_folder() / "takes/clip.wav";
    ASSERT_TRUE(fs::is_regular_file(clip));
    EXPECT_EQ(read_text(clip).substr(0, 4), "RIFF");
    EXPECT_GT(fs::file_size(clip), 48000u * 2u) << "holds more than a second of sound";
    EXPECT_TRUE(private_folders().empty()) << "left in the temporary area: " << private_folders().front();
}

TEST_F(InstalledShow, AMovedPrefixStillFindsItsShow) {
    const fs::path moved = prefix().parent_path() / "moved";
    fs::rename(prefix(), moved);
    test_support::RunOptions options;
    options.cwd = user_folder();
    options.env = {{"TMPDIR", temporary_area().string()}};
    // No terminal: the launcher is found and refuses, as it does anywhere.
    options.without_terminal = true;
    const test_support::RunResult ran = test_support::run(moved / "bin/kobalt", {"a"}, options);
    EXPECT_EQ(ran.exit_code, 1);
    EXPECT_EQ(ran.err.rfind("kobalt: needs a terminal", 0), 0u) << ran.err;
    expect_nothing_left();
}

TEST_F(InstalledShow, ATemporaryAreaThatCannotBeUsedIsSaidPlainly) {
    test_support::RunOptions options;
    options.cwd = user_folder();
    options.env = {{"TMPDIR", (temporary_area() / "missing").string()}};
    const test_support::RunResult ran = test_support::run(prefix() / "bin/kobalt", {}, options);
    EXPECT_EQ(ran.exit_code, 1);
    EXPECT_EQ(ran.err, "kobalt: " + (temporary_area() / "missing").string() + ": No such file or directory\n");
    expect_nothing_left();
}

TEST_F(InstalledShow, TheLaunchersMessageAndExitCodeComeThrough) {
    const auto terminal = start("", "VORPA_AUDIO=none", 24);
    ASSERT_TRUE(terminal->wait_for_text("[exit 1]")) << terminal->screen();
    EXPECT_NE(terminal->screen().find("kobalt: a terminal of 80 x 24 is too small"), std::string::npos) << terminal->screen();
    expect_nothing_left();
}

// How a run is ended, and by what it ends.
struct EndCase {
    const char* name;
    bool during_the_clip;  // else while the message pulses
    int signal;            // sent to the installed kobalt alone, or 0
    const char* key;       // else this key typed at the terminal
    int exit_code;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class InstalledShowEnded : public InstalledShow, public ::testing::WithParamInterface<EndCase> {};

TEST_P(InstalledShowEnded, GivesTheTerminalBackAndLeavesNothing) {
    const EndCase& c = GetParam();
    const auto terminal = start("");
    if (c.during_the_clip) {
        ASSERT_TRUE(wait_for_the_clip()) << terminal->screen();
    } else {
        ASSERT_TRUE(terminal->wait_for_text(MESSAGE)) << terminal->screen();
    }
    // The pane's shell started the installed kobalt, which started the launcher.
    const std::vector<int> runner = children_of(terminal->pane_pid());
    ASSERT_EQ(runner.size(), 1u);
    const std::vector<int> launcher = children_of(runner[0]);
    ASSERT_EQ(launcher.size(), 1u);
    ASSERT_EQ(read_text("/proc/" + std::to_string(launcher[0]) + "/comm"), "kobalt\n");

    if (c.signal != 0) {
        ASSERT_EQ(::kill(runner[0], c.signal), 0);
    } else {
        terminal->send_keys({c.key});
    }
    ASSERT_TRUE(terminal->wait_for_text("[exit " + std::to_string(c.exit_code) + "]")) << terminal->screen();
    EXPECT_FALSE(is_running(launcher[0]));
    // The terminal is back in its normal mode: typed text echoes and a line ends at Enter.
    terminal->send_keys({"hello", "Enter"});
    EXPECT_TRUE(terminal->wait_for_text("hello\n[read hello]")) << terminal->screen();
    expect_nothing_left();
}

INSTANTIATE_TEST_SUITE_P(Ways, InstalledShowEnded,
                         ::testing::Values(EndCase{"sigterm_during_the_clip", true, SIGTERM, "", 143},
                                           EndCase{"sighup_during_the_clip", true, SIGHUP, "", 129},
                                           EndCase{"sigterm_during_the_message", false, SIGTERM, "", 143},
                                           EndCase{"sigint_during_the_message", false, SIGINT, "", 130},
                                           EndCase{"sigquit_during_the_message", false, SIGQUIT, "", 131},
                                           EndCase{"ctrl_c_during_the_message", false, 0, "C-c", 130},
                                           EndCase{"ctrl_backslash_during_the_message", false, 0, "C-\\", 131}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
