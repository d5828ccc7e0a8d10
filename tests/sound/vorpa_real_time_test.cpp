// vorpa in real time as a user meets it: a clip takes its own length, a key
// waiting on standard input (a pipe, a terminal) cuts the silences short and
// is still waiting afterwards, Ctrl-C ends it with exit code 1 and the
// terminal as it was, and no sound device is told of once, only by hand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/run_program.hpp"
#include "tests/support/sound_file.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux_session.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using test_support::shell_quoted;
using test_support::TempDir;
using test_support::TmuxSession;
using test_support::VocBuilder;

constexpr std::uint8_t TC_8000 = 131;

std::vector<std::uint8_t> tone(std::size_t n) {
    std::vector<std::uint8_t> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::uint8_t>(128 + 80 * std::sin(2 * std::numbers::pi * 330 * i / 8000.0));
    return s;
}

// One second of sound, one of silence, one of sound: 3 s in all.
std::vector<std::uint8_t> three_second_clip() {
    return VocBuilder().sound(TC_8000, 0, tone(8001)).silence(7999, TC_8000).sound(TC_8000, 0, tone(8001)).terminator().take();
}

// Sound, then a silence long enough that only a key ends it in time.
std::vector<std::uint8_t> sound_then_long_silence() {
    VocBuilder voc;
    voc.sound(TC_8000, 0, tone(2001));
    for (int i = 0; i < 4; ++i) voc.silence(65535, TC_8000);  // 8.2 s each
    return voc.terminator().take();
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// vorpa started with its standard input and environment as given, its
// standard output read by the test, standard error sent to /dev/null; the
// test keeps the process to signal and wait for.
class Player {
public:
    Player(const std::filesystem::path& voc, const std::string& audio, int stdin_fd, const char* sdl_driver = nullptr)
        : started_(Clock::now()) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(stdin_fd >= 0 ? stdin_fd : null, 0);
            ::dup2(out[1], 1);
            ::dup2(null, 2);
            ::close(out[0]);
            ::setenv("VORPA_AUDIO", audio.c_str(), 1);
            ::setenv("VORPA_SPEAKER", "line", 1);
            if (sdl_driver != nullptr) ::setenv("SDL_AUDIODRIVER", sdl_driver, 1);
            const std::string exe = test_support::program("vorpa").string();
            ::execl(exe.c_str(), exe.c_str(), voc.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    ~Player() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        ::close(out_);
    }
    // True once the player has written `text` (so it runs, its signal handling set up).
    bool wait_for_output(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        const auto deadline = Clock::now() + timeout;
        while (output_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buffer[256];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    void signal(int s) const { ::kill(pid_, s); }
    // The exit code, or -1 when a signal ended it.
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        ended_ = true;
        elapsed_ = seconds_since(started_);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    double elapsed() const { return elapsed_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool ended_ = false;
    Clock::time_point started_;
    double elapsed_ = 0;
    std::string output_;
};

TEST(VorpaRealTime, AThreeSecondClipTakesThreeSeconds) {
    TempDir dir;
    const auto voc = dir.write("clip.voc", three_second_clip());
    Player player(voc, "none", -1);
    EXPECT_EQ(player.wait(), 0);
    EXPECT_NEAR(player.elapsed(), 3.0, 0.15);
}

TEST(VorpaRealTime, AByteWaitingInAPipeCutsTheSilenceShortAndIsStillThereAfterwards) {
    TempDir dir;
    const auto voc = dir.write("clip.voc", three_second_clip());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    Player player(voc, "none", fds[0]);
    EXPECT_EQ(player.wait(), 0);
    // The two seconds of sound play in full; the silence ends at once.
    EXPECT_NEAR(player.elapsed(), 2.0, 0.15);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    char c = 0;
    EXPECT_EQ(::read(fds[0], &c, 1), 1);
    EXPECT_EQ(c, 'x');
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(VorpaRealTime, CtrlCEndsThePlayerWithExitCodeOne) {
    TempDir dir;
    const auto voc = dir.write("clip.voc", sound_then_long_silence());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);  // an open, empty pipe: the silence waits on it
    // Nowhere, and through SDL (its dummy driver, so that no machine plays it aloud).
    for (const char* audio : {"none", "device"}) {
        SCOPED_TRACE(audio);
        Player player(voc, audio, fds[0], "dummy");
        ASSERT_TRUE(player.wait_for_output("Sound:"));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));  // in the sound, or the silence after it
        player.signal(SIGINT);
        EXPECT_EQ(player.wait(), 1);
        EXPECT_LT(player.elapsed(), 2.0);
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(VorpaRealTime, CtrlCWhileRenderingAFileLeavesAFileThatHoldsWhatWasRendered) {
    TempDir dir;
    // 2000 s of sound: far longer than the test waits.
    const auto voc = dir.write("long.voc", VocBuilder().sound_of_length(TC_8000, 1, 8'000'000, 0x3C).terminator().take());
    const auto wav = dir / "long.wav";
    Player player(voc, "file:" + wav.string(), -1);
    ASSERT_TRUE(player.wait_for_output("Sound:"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    player.signal(SIGINT);
    EXPECT_EQ(player.wait(), 1);
    const auto sound = sound_tests::read_sound_file(wav);
    EXPECT_GT(sound.samples.size(), 48000u);
}

// A shell script in a real terminal; what it notes goes to files in `dir`.
std::string script(const TempDir& dir, const std::string& body) {
    return "cd " + shell_quoted(dir.path().string()) + " && exec bash -c " + shell_quoted(body + "; sleep 60");
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool wait_for_file(const std::filesystem::path& path, std::chrono::seconds timeout = std::chrono::seconds(20)) {
    const auto deadline = Clock::now() + timeout;
    while (!std::filesystem::exists(path) || std::filesystem::file_size(path) == 0) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

const std::string VORPA = shell_quoted(test_support::program("vorpa").string());

TEST(VorpaInTerminal, AKeyCutsTheSilenceShortWithoutEchoAndIsStillWaitingAfterwards) {
    TempDir dir;
    dir.write("clip.voc", sound_then_long_silence());
    TmuxSession tmux(script(dir, "stty -g > before; start=$(date +%s%N); VORPA_AUDIO=none " + VORPA +
                                     " clip.voc > out.txt; echo $? > rc; echo $(( ($(date +%s%N) - start) / 1000000 )) > ms;"
                                     " stty -g > after; IFS= read -r -n 1 -t 10 k; echo \"[$k]\" > key"));
    ASSERT_TRUE(wait_for_file(dir / "out.txt"));
    ASSERT_TRUE(tmux.wait_for([&](const std::string&) { return read_text(dir / "out.txt").find("Silence") != std::string::npos; }));
    tmux.send_keys({"x"});
    ASSERT_TRUE(wait_for_file(dir / "key"));
    EXPECT_EQ(read_text(dir / "rc"), "0\n");
    // A quarter second of sound, then the first silence cut short and the
    // others ended at once by the key still waiting.
    EXPECT_LT(std::stoi(read_text(dir / "ms")), 5000);
    EXPECT_EQ(read_text(dir / "key"), "[x]\n");
    EXPECT_EQ(read_text(dir / "before"), read_text(dir / "after"));
    EXPECT_EQ(tmux.screen().find('x'), std::string::npos) << tmux.screen();
}

TEST(VorpaInTerminal, CtrlCEndsItWithExitCodeOneAndTheTerminalAsItWas) {
    TempDir dir;
    dir.write("clip.voc", sound_then_long_silence());
    TmuxSession tmux(script(dir, "stty -g > before; VORPA_AUDIO=none " + VORPA + " clip.voc; echo $? > rc; stty -g > after"));
    ASSERT_TRUE(tmux.wait_for_text("Silence"));
    tmux.send_keys({"C-c"});
    ASSERT_TRUE(wait_for_file(dir / "after"));
    EXPECT_EQ(read_text(dir / "rc"), "1\n");
    EXPECT_EQ(read_text(dir / "before"), read_text(dir / "after"));
}

TEST(VorpaInTerminal, NoSoundDeviceIsToldOnceByHandAtTheFirstSoundAndNeverWhenOutputIsRedirected) {
    TempDir dir;
    dir.write("clip.voc", VocBuilder().sound(TC_8000, 0, tone(801)).silence(799, TC_8000).sound(TC_8000, 0, tone(801)).terminator().take());
    // Nothing is played from these, so nothing is said of the device: a
    // missing file, and a file cut short before its first sound.
    std::vector<std::uint8_t> cut = VocBuilder().sound(TC_8000, 0, tone(801)).terminator().take();
    cut.resize(28);
    dir.write("cut.voc", cut);
    // A device that cannot be opened, whatever this machine has: alsa-lib
    // complains on standard error, which must not reach the screen.
    const std::string env = "env -u VORPA_AUDIO SDL_AUDIODRIVER=alsa AUDIODEV=kobalt-no-such-device ";
    TmuxSession tmux(script(dir, env + VORPA + " clip.voc; echo; echo done; " + env + VORPA + " nosuch.voc; echo; " + env + VORPA +
                                     " cut.voc; echo; " + env + VORPA + " clip.voc > out.txt 2> err.txt; echo $? > rc"));
    ASSERT_TRUE(wait_for_file(dir / "rc"));
    const std::string screen = tmux.screen();
    const std::string notice = "vorpa: no sound device, playing in silence";
    const auto first = screen.find(notice);
    EXPECT_NE(first, std::string::npos) << screen;
    EXPECT_EQ(screen.find(notice, first + 1), std::string::npos) << screen;
    EXPECT_EQ(screen.find("ALSA"), std::string::npos) << screen;
    // On a line of its own after the first sound block's line, before the next.
    const std::string sound_line = "Sound: 801 bytes at 8000 Hz, UNPACKED\n";
    EXPECT_NE(screen.find(sound_line + notice + "\nSilence"), std::string::npos) << screen;
    // A file that cannot be played says only why.
    EXPECT_NE(screen.find("done\nSorry, can't find file nosuch.voc\n** Unhandled User Exception - VOC_IO.STATUS_ERR"), std::string::npos)
        << screen;
    EXPECT_EQ(read_text(dir / "rc"), "0\n");
    EXPECT_EQ(read_text(dir / "err.txt"), "");
}

TEST(VorpaSettings, AnUnknownSettingOrAFileThatCannotBeWrittenIsRefused) {
    TempDir dir;
    const auto voc = dir.write("clip.voc", VocBuilder().terminator().take());
    struct Case {
        std::string setting;
        std::string message;
    };
    for (const Case& c : {Case{"speaker", "vorpa: VORPA_AUDIO must be device, none or file:PATH\n"},
                          Case{"file:", "vorpa: VORPA_AUDIO must be device, none or file:PATH\n"},
                          Case{"file:" + (dir / "no" / "such" / "dir.wav").string(), "vorpa: cannot write the sound file "},
                          Case{"file:/dev/full", "vorpa: cannot write the sound file /dev/full: "}}) {
        SCOPED_TRACE(c.setting);
        test_support::RunOptions options;
        options.env = {{"VORPA_AUDIO", c.setting}, {"VORPA_SPEAKER", "line"}};
        const auto result = test_support::run(test_support::program("vorpa"), {voc.string()}, options);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.substr(0, c.message.size()), c.message);
    }
}

}  // namespace
