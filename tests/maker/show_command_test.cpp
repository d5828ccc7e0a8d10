// The real kobalt-make show: the default show byte for byte as the build
// makes it, the user's show in every program's block, the refusals (each
// leaving nothing behind), a folder replaced whole, a full or read-only
// disk and Ctrl-C in the middle, the ZIP files through unzip, and the
// launcher that stops on a damaged block.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

#include "launcher/show_block.hpp"
#include "maker/show/show_block_writer.hpp"
#include "tests/maker/clip_fixtures.hpp"
#include "tests/maker/picture_files.hpp"
#include "tests/maker/show_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using maker_tests::ShowMaker;
using test_support::read_file;
using test_support::RunResult;

using maker_tests::BUILD;
using maker_tests::built_site;
using maker_tests::DOS_BIN;

std::size_t marks_in(const std::vector<std::uint8_t>& bytes) {
    const auto mark = launcher::show_block_mark();
    std::size_t count = 0;
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), mark.begin(), mark.end())) != bytes.end(); ++at) ++count;
    return count;
}

// Every path under `folder`, relative to it, folders too.
std::set<std::string> tree(const fs::path& folder) {
    std::set<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

launcher::ShowTexts texts_in(const std::vector<std::uint8_t>& program) {
    const std::size_t at = maker::show::find_show_block(program, "program");
    return launcher::show_texts_of(
        std::span<const std::uint8_t, launcher::SHOW_BLOCK_SIZE>(program.data() + at, launcher::SHOW_BLOCK_SIZE));
}

bool zip_tests_clean(const fs::path& zip) {
    const RunResult unzip = test_support::run("/usr/bin/unzip", {"-t", zip.string()});
    return unzip.exit_code == 0;
}

TEST(BuiltPrograms, HoldTheShowBlockMarkExactlyOnce) {
    EXPECT_EQ(marks_in(read_file(test_support::program("kobalt"))), 1u);
    if (const auto why = maker_tests::show_programs_missing()) GTEST_SKIP() << *why;
    EXPECT_EQ(marks_in(read_file(DOS_BIN / "KOBALT.EXE")), 1u);
    EXPECT_EQ(marks_in(read_file(built_site() / "kobalt.wasm")), 1u);
}

TEST(ShowMakerDefault, MakesTheBuildsOwnShowByteForByte) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    const RunResult made = maker.make({"myshow"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const fs::path show = maker / "myshow";
    EXPECT_EQ(read_file(show / "dos" / "KOBALT.EXE"), read_file(DOS_BIN / "KOBALT.EXE"));
    EXPECT_EQ(read_file(show / "dos" / "KOBALT.OVR"), read_file(DOS_BIN / "VORPA.EXE"));
    EXPECT_EQ(read_file(show / "dos" / "KOBALT.DAT"), read_file(fs::path(KOBALT_SOURCE_DIR) / "launcher" / "KOBALT.DAT"));
    EXPECT_EQ(read_file(show / "linux" / "kobalt"), read_file(test_support::program("kobalt")));
    EXPECT_EQ(read_file(show / "linux" / "KOBALT.OVR"), read_file(test_support::program("vorpa")));
    EXPECT_EQ(read_file(show / "web" / "kobalt.wasm"), read_file(built_site() / "kobalt.wasm"));
    const std::set<std::string> top = {"dos", "linux", "web", "web.zip", "preview.png", "preview.wav"};
    std::set<std::string> seen;
    for (const auto& entry : fs::directory_iterator(show)) seen.insert(entry.path().filename().string());
    EXPECT_EQ(seen, top);
    EXPECT_EQ(tree(show / "dos"), (std::set<std::string>{"KOBALT.EXE", "KOBALT.OVR", "KOBALT.DAT", "KOBALT.ZIP"}));
    EXPECT_EQ(tree(show / "linux"), (std::set<std::string>{"kobalt", "KOBALT.OVR", "KOBALT.DAT", "kview"}));
    EXPECT_TRUE(zip_tests_clean(show / "dos" / "KOBALT.ZIP"));
    EXPECT_TRUE(zip_tests_clean(show / "web.zip"));
    // Nothing beside it.
    EXPECT_EQ(tree(maker.path()).count(".myshow"), 0u);
}

TEST(ShowMakerUserShow, PutsTheUsersShowInEveryLauncherAndTheClipBesideIt) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    const RunResult made = maker.make_user_show("myshow");
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const fs::path show = maker / "myshow";
    const auto title = maker_tests::user_title();
    for (const fs::path& program : {show / "dos" / "KOBALT.EXE", show / "linux" / "kobalt", show / "web" / "kobalt.wasm"}) {
        const std::vector<std::uint8_t> bytes = read_file(program);
        const launcher::ShowTexts texts = texts_in(bytes);
        EXPECT_TRUE(std::equal(texts.title.begin(), texts.title.end(), title.begin())) << program;
        EXPECT_EQ(texts.message, maker_tests::USER_MESSAGE_CELLS) << program;
        EXPECT_EQ(texts.credits[0], maker_tests::USER_FIRST_CREDIT) << program;
        EXPECT_EQ(texts.credits[1], maker_tests::USER_SECOND_CREDIT) << program;
    }
    EXPECT_EQ(read_file(show / "dos" / "KOBALT.EXE").size(), read_file(DOS_BIN / "KOBALT.EXE").size());
    for (const char* home : {"dos", "linux", "web"}) EXPECT_EQ(read_file(show / home / "KOBALT.DAT"), maker_tests::user_clip()) << home;
    EXPECT_EQ(read_file(show / "web" / "TITLE.BIN"), std::vector<std::uint8_t>(title.begin(), title.end()));
    EXPECT_NE(read_file(show / "web" / "sw.js"), read_file(built_site() / "sw.js")) << "a browser would keep the built-in show";
    // No precompressed copy of the built-in show for a server to send, and
    // the page's DOS download is this show's.
    for (const char* changed : {"kobalt.wasm", "KOBALT.DAT", "TITLE.BIN", "sw.js"}) {
        for (const char* packed : {".gz", ".br"})
            EXPECT_FALSE(fs::exists(show / "web" / (std::string(changed) + packed))) << changed << packed;
    }
    if (fs::exists(built_site() / "dos" / "kobalt-dos.zip")) {
        EXPECT_EQ(read_file(show / "web" / "dos" / "kobalt-dos.zip"), read_file(show / "dos" / "KOBALT.ZIP"));
    }
    // The ZIP holds the folder's own three files.
    const RunResult listed = test_support::run("/usr/bin/unzip", {"-Z1", (show / "dos" / "KOBALT.ZIP").string()});
    EXPECT_EQ(listed.out, "KOBALT.EXE\nKOBALT.OVR\nKOBALT.DAT\n");
    test_support::TempDir unpacked;
    test_support::run("/usr/bin/unzip", {"-q", (show / "dos" / "KOBALT.ZIP").string(), "-d", unpacked.path().string()});
    for (const char* name : {"KOBALT.EXE", "KOBALT.OVR", "KOBALT.DAT"})
        EXPECT_EQ(read_file(unpacked / name), read_file(show / "dos" / name)) << name;
    EXPECT_TRUE(zip_tests_clean(show / "web.zip"));
}

// The PNG's width and height, from its header.
std::pair<std::uint32_t, std::uint32_t> png_size(const std::vector<std::uint8_t>& png) {
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
    };
    return {word(16), word(20)};
}

TEST(ShowMakerPreviews, AreTheTitleAsAVgaShowsItAndTheClipAsThePlayerSoundsIt) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    ASSERT_EQ(maker.make_user_show("myshow").exit_code, 0);
    const std::vector<std::uint8_t> png = read_file(maker / "myshow" / "preview.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(png_size(png), (std::pair<std::uint32_t, std::uint32_t>{720, 400}));
    // The same sound as vorpa gives for the clip through the pc speaker model.
    test_support::RunOptions rendering;
    rendering.env = {{"VORPA_AUDIO", "file:" + (maker / "clip.wav").string()}, {"VORPA_SPEAKER", "pc"}};
    ASSERT_EQ(test_support::run(test_support::program("vorpa"), {(maker / "hello.voc").string()}, rendering).exit_code, 0);
    EXPECT_EQ(read_file(maker / "myshow" / "preview.wav"), read_file(maker / "clip.wav"));
}

TEST(ShowMakerTitle, APictureIsMadeIntoTheTitleAsKobaltMakeTitleMakesIt) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    maker.dir().write("photo.png", maker_tests::png_of(maker_tests::colour_bars(320, 200)));
    const RunResult made = maker.make({"--title", "photo.png", "myshow"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    test_support::RunOptions in_folder;
    in_folder.cwd = maker.path();
    const RunResult titled = test_support::run(test_support::program("kobalt-make"), {"title", "photo.png", "photo.bin"}, in_folder);
    ASSERT_EQ(titled.exit_code, 0) << titled.err;
    EXPECT_EQ(read_file(maker / "myshow" / "web" / "TITLE.BIN"), read_file(maker / "photo.bin"));
    // Its score line, in kobalt-make title's words: "; far SSIM ..." ends both.
    const std::size_t score = titled.err.find("; far SSIM ");
    ASSERT_NE(score, std::string::npos) << titled.err;
    EXPECT_NE(made.err.find("kobalt-make show: photo.png: " + titled.err.substr(score + 2)), std::string::npos) << made.err;
    // The texts point into the launcher's bytes: kept while they are read.
    const std::vector<std::uint8_t> launcher = read_file(maker / "myshow" / "dos" / "KOBALT.EXE");
    const launcher::ShowTexts texts = texts_in(launcher);
    const std::vector<std::uint8_t> bin = read_file(maker / "photo.bin");
    EXPECT_TRUE(std::equal(texts.title.begin(), texts.title.end(), bin.begin(), bin.end()));
}

TEST(ShowMakerClip, ASoundIsMadeIntoTheClipAsKobaltMakeClipMakesIt) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    clip_tests::write_sound(maker / "hello.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 22050,
                            [](std::size_t frame, int) { return clip_tests::speechlike(frame, 22050); });
    const RunResult made = maker.make({"--clip", "hello.wav", "myshow"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    ASSERT_EQ(clip_tests::make_clip({"hello.wav", "hello.voc"}, maker.path()).exit_code, 0);
    const clip_tests::ClipSamples by_clip = clip_tests::clip_samples(maker / "hello.voc");
    for (const char* home : {"dos", "linux", "web"}) {
        const clip_tests::ClipSamples in_show = clip_tests::clip_samples(maker / "myshow" / home / "KOBALT.DAT");
        EXPECT_EQ(in_show.bytes, by_clip.bytes) << home;
        EXPECT_EQ(in_show.rate_hz, by_clip.rate_hz) << home;
    }
}

struct Refused {
    const char* name;
    std::function<void(const ShowMaker&)> setup;
    std::vector<std::string> arguments;
    std::string complaint;  // what the one line says after "kobalt-make show: "
};

class ShowMakerRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(ShowMakerRefuses, WithOneLineAndLeavesEverythingAsItWas) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    if (GetParam().setup) GetParam().setup(maker);
    const std::set<std::string> before = tree(maker.path());
    const RunResult made = maker.make(GetParam().arguments);
    EXPECT_EQ(made.exit_code, 1);
    EXPECT_EQ(made.err, "kobalt-make show: " + GetParam().complaint + "\n");
    EXPECT_EQ(tree(maker.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Each, ShowMakerRefuses,
    ::testing::Values(
        Refused{"missing_picture", nullptr, {"--title", "photo.jpg", "myshow"}, "photo.jpg: cannot open it: No such file or directory"},
        Refused{"sound_that_is_not_sound",
                [](const ShowMaker& m) { m.dir().write("hello.wav", "this is a letter, not a sound\n"); },
                {"--clip", "hello.wav", "myshow"},
                "hello.wav: not a sound file that can be read (Format not recognised)"},
        Refused{
            "message_of_81", nullptr, {"--message", std::string(81, 'a'), "myshow"}, "--message: 81 characters, more than the 80 of a row"},
        Refused{"message_outside_code_page_437",
                nullptr,
                {"--message", "Happy birthday, Ada! \u2764", "myshow"},
                "--message: \"\u2764\" (U+2764) at column 22 is not in code page 437"},
        Refused{"three_credits",
                nullptr,
                {"--credit", "a", "--credit", "b", "--credit", "c", "myshow"},
                "--credit: given three times; a show has two credit lines"},
        Refused{"target_is_a_file",
                [](const ShowMaker& m) { m.dir().write("myshow", "a file"); },
                {"myshow"},
                "myshow: there is a file of that name, not a show folder"},
        Refused{"target_is_a_file_even_forced",
                [](const ShowMaker& m) { m.dir().write("myshow", "a file"); },
                {"--force", "myshow"},
                "myshow: there is a file of that name, not a show folder"},
        Refused{"existing_folder",
                [](const ShowMaker& m) {
                    fs::create_directory(m / "myshow");
                    m.dir().write("myshow/mine.txt", "keep");
                },
                {"myshow"},
                "myshow: there already (--force replaces it whole)"},
        Refused{"title_not_a_screen",
                [](const ShowMaker& m) { m.dir().write("t.bin", "short"); },
                {"--title", "t.bin", "myshow"},
                "t.bin: is 5 bytes, not whole rows of 80 cells (160 bytes a row; a full screen is 4000)"},
        Refused{"no_folder", nullptr, {"--message", "hi"}, "no show folder given (kobalt-make show [OPTION]... FOLDER)"},
        Refused{"unknown_option", nullptr, {"--colour", "red", "myshow"}, "no option --colour (see kobalt-make(1))"},
        Refused{"from_no_folder", nullptr, {"--from", "nowhere", "myshow"}, "nowhere: --from names no folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowMakerForce, ReplacesTheFolderWhole) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    fs::create_directories(maker / "myshow" / "old");
    maker.dir().write("myshow/old/left.txt", "from before");
    const RunResult made = maker.make({"--force", "--message", "Again", "myshow"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    EXPECT_FALSE(fs::exists(maker / "myshow" / "old"));
    EXPECT_EQ(texts_in(read_file(maker / "myshow" / "dos" / "KOBALT.EXE")).message, "Again");
    for (const auto& entry : fs::directory_iterator(maker.path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left beside it: " << entry.path();
}

// A tmpfs of its own under `at`, mounted for the test's life (tests run as
// root); `skip` says why when it cannot be.
class SmallDisk {
public:
    SmallDisk(const fs::path& at, const std::string& options) : at_(at) {
        fs::create_directories(at);
        mounted_ = std::system(("mount -t tmpfs -o " + options + " kobalt-test " + at.string() + " 2>/dev/null").c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) std::system(("umount " + at_.string()).c_str());
    }
    bool mounted() const { return mounted_; }

private:
    fs::path at_;
    bool mounted_ = false;
};

TEST(ShowMakerDisks, AReadOnlyParentFolderIsRefusedNamingTheFolder) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    const SmallDisk disk(maker / "ro", "ro,size=1m");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (not root, or no mount namespace)";
    const RunResult made = maker.make({"ro/myshow"});
    EXPECT_EQ(made.exit_code, 1);
    EXPECT_EQ(made.err, "kobalt-make show: ro/myshow: cannot make a folder beside it: Read-only file system\n");
    EXPECT_TRUE(tree(maker / "ro").empty());
}

TEST(ShowMakerDisks, ADiskThatFillsDuringTheWriteLeavesNothing) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    const SmallDisk disk(maker / "small", "size=2m");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (not root, or no mount namespace)";
    const RunResult made = maker.make({"small/myshow"});
    EXPECT_EQ(made.exit_code, 1);
    EXPECT_NE(made.err.find("No space left on device"), std::string::npos) << made.err;
    EXPECT_EQ(std::count(made.err.begin(), made.err.end(), '\n'), 1) << made.err;
    EXPECT_TRUE(tree(maker / "small").empty());
}

// Ctrl-C at many moments of a run: each leaves either nothing or, once the
// show was in place, the whole show; never a part of one, nothing beside.
TEST(ShowMakerInterrupted, CtrlCInTheMiddleLeavesNothingButWhatWasThereBefore) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    fs::create_directory(maker / "before");
    maker.dir().write("before/keep.txt", "mine");
    const std::set<std::string> before = tree(maker.path());
    int interrupted = 0;
    for (int delay_ms = 5; delay_ms <= 200; delay_ms += 15) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::chdir(maker.path().c_str());
            ::execl(test_support::program("kobalt-make").c_str(), "kobalt-make", "show", "--clip", "hello.voc", "myshow", nullptr);
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        ::kill(child, SIGINT);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::set<std::string> after = tree(maker.path());
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT && after == before) {
            ++interrupted;
            continue;
        }
        // Too late to stop it: the show was made whole.
        ASSERT_TRUE(fs::exists(maker / "myshow" / "web.zip")) << "after " << delay_ms << " ms";
        EXPECT_TRUE(zip_tests_clean(maker / "myshow" / "web.zip"));
        for (const auto& entry : fs::directory_iterator(maker.path()))
            EXPECT_NE(entry.path().filename().string().front(), '.') << "left beside it: " << entry.path();
        fs::remove_all(maker / "myshow");
    }
    EXPECT_GT(interrupted, 0) << "no run was caught in the middle";
}

struct Damage {
    const char* name;
    std::size_t at;  // in the block
    std::string fault;
};

class DamagedLauncher : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedLauncher, StopsBeforeTheShowSayingWhatIsWrong) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    ASSERT_EQ(maker.make({"myshow"}).exit_code, 0);
    const fs::path program = maker / "myshow" / "linux" / "kobalt";
    std::vector<std::uint8_t> bytes = read_file(program);
    const std::size_t at = maker::show::find_show_block(bytes, "kobalt");
    bytes[at + GetParam().at] ^= 0x21;
    maker.dir().write("myshow/linux/kobalt", bytes);
    fs::permissions(program, fs::perms::owner_all);
    test_support::RunOptions options;
    options.cwd = program.parent_path();
    const RunResult run = test_support::run(program, {}, options);
    EXPECT_EQ(run.exit_code, launcher::SHOW_BLOCK_DAMAGED_EXIT);
    EXPECT_EQ(run.out, "kobalt: the show block of this program is damaged: " + GetParam().fault + "\r\n");
    EXPECT_TRUE(fs::exists(program.parent_path() / "KOBALT.OVR")) << "the hand-off began";
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedLauncher,
                         ::testing::Values(Damage{"mark", 7, "its mark is wrong"},
                                           Damage{"length", launcher::SHOW_BLOCK_LENGTH_AT, "its length is wrong"},
                                           Damage{"title", launcher::SHOW_BLOCK_TITLE_AT + 10, "its checksum is wrong"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A data folder laid out as install.cmake lays out P/share/kobalt, with the
// launcher in P/libexec/kobalt and the viewer in P/bin.
TEST(ShowMakerFrom, AnInstalledDataFolderGivesTheSameShowAsTheBuild) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    ShowMaker maker;
    const fs::path prefix = maker / "prefix";
    const fs::path data = prefix / "share" / "kobalt";
    fs::create_directories(data / "dos");
    fs::create_directories(prefix / "libexec" / "kobalt");
    fs::create_directories(prefix / "bin");
    fs::copy_file(DOS_BIN / "KOBALT.EXE", data / "dos" / "KOBALT.EXE");
    fs::copy_file(DOS_BIN / "VORPA.EXE", data / "dos" / "KOBALT.OVR");
    fs::copy(built_site(), data / "site", fs::copy_options::recursive);
    fs::copy_file(fs::path(KOBALT_SOURCE_DIR) / "launcher" / "KOBALT.DAT", data / "KOBALT.DAT");
    fs::copy_file(test_support::program("vorpa"), prefix / "bin" / "vorpa");
    fs::create_symlink("../../bin/vorpa", data / "KOBALT.OVR");
    fs::copy_file(test_support::program("kobalt"), prefix / "libexec" / "kobalt" / "kobalt");
    fs::copy_file(test_support::program("kview"), prefix / "bin" / "kview");

    const RunResult made = maker.make({"--from", data.string(), "myshow"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    EXPECT_EQ(read_file(maker / "myshow" / "dos" / "KOBALT.EXE"), read_file(DOS_BIN / "KOBALT.EXE"));
    EXPECT_EQ(read_file(maker / "myshow" / "linux" / "KOBALT.OVR"), read_file(test_support::program("vorpa")));
    EXPECT_EQ(read_file(maker / "myshow" / "web" / "kobalt.wasm"), read_file(built_site() / "kobalt.wasm"));
}

}  // namespace
