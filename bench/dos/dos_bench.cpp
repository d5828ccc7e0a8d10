// dos_bench [DOS_BIN ...]: the DOS player's silence between its sounds, in
// DOSBox (core normal, a 386, fixed cycles: emulated time is instructions).
// For each DOS build folder given (default: this build's own), it prints
// - the instructions of each step on the road of a 20000- and a 5000-sample
//   chunk, per sample, counted by STEPCNT.EXE with the single-step trap;
// - the gap that VORPA.EXE leaves before those chunks at 2000, 8000 and
//   50000 cycles, measured on DOSBox's speaker capture, and the
//   instructions per sample that the gap stands for;
// - the launcher's clip: its 0.4 s silence as heard, and the instructions
//   before its first sound (the text block and the first chunk);
// - the show (KOBALT.EXE at 3000 cycles): the silence from a beep just
//   before it to the clip's first sound.
// Pass the bin folder of an older DOS build (from bench/dos/ on) to compare.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/dos/dosbox.hpp"
#include "tests/dos/speaker_stretches.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dos_tests::DosDrive;
using dos_tests::Dosbox;

constexpr std::uint8_t TC_8000 = 131;
constexpr std::size_t FULL_CHUNK = 20000;
constexpr std::size_t LAST_CHUNK = 5000;

std::vector<std::uint8_t> the_clip() {
    return test_support::read_file(fs::path(KOBALT_SOURCE_DIR) / "launcher" / "KOBALT.DAT");
}

// Two tones at 8000 samples per second that swell and fade three times a
// second, as syllables do: the preparation's gain settles where about one
// byte in ten has a clipped value, a little more often than on the clip's
// speech, so that its slow path is taken as often as there. Unlike speech
// it has no quiet stretches of its own: every silence heard is the player's.
std::vector<std::uint8_t> tones(std::size_t count) {
    std::vector<std::uint8_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / 8000.0;
        const double swell = 0.65 + 0.35 * std::sin(2 * M_PI * 3 * t);
        const double tone = 18.0 * std::sin(2 * M_PI * 440 * t) + 12.0 * std::sin(2 * M_PI * 1250 * t);
        samples[i] = static_cast<std::uint8_t>(128.0 + swell * tone);
    }
    return samples;
}

// A packed block, sounded with no preparation, then 25000 samples as one
// unpacked block: a chunk of 20000 and one of 5000.
std::vector<std::uint8_t> bench_voc() {
    return test_support::VocBuilder()
        .sound(TC_8000, 1, std::vector<std::uint8_t>(1000, 0xF7))
        .sound(TC_8000, 0, tones(FULL_CHUNK + LAST_CHUNK))
        .terminator()
        .take();
}

struct Steps {
    int kind = 0;
    long length = 0;
    std::array<long, 5> counts{};  // record, read, describe, halve, set-up
};
constexpr std::array<const char*, 5> STEP_NAMES{"record", "read", "describe", "HALVE", "play set-up"};

std::vector<Steps> parse_steps(const std::string& text) {
    std::vector<Steps> result;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word != "steps") continue;
        Steps s;
        in >> s.kind >> s.length;
        for (long& c : s.counts) in >> c;
        result.push_back(s);
    }
    return result;
}

void add_file(DosDrive& d, const fs::path& from, const std::string& name) {
    d.write(name, test_support::read_file(from));
}

void count_steps(const fs::path& bin, const std::vector<std::uint8_t>& bench, const std::vector<std::uint8_t>& clip) {
    DosDrive d;
    add_file(d, bin / "STEPCNT.EXE", "STEPCNT.EXE");
    d.write("BENCH.VOC", bench);
    d.write("CLIP.VOC", clip);
    d.line("STEPCNT.EXE BENCH.VOC > BENCH.TXT");
    d.line("STEPCNT.EXE CLIP.VOC > CLIP.TXT");
    Dosbox box(d, {.cycles = "fixed 50000", .cputype = "386", .time_limit = 120s});
    if (!box.wait_for_end()) {
        std::cout << "  STEPCNT did not end: " << box.log() << "\n";
        return;
    }
    const auto steps = parse_steps(d.read("BENCH.TXT"));
    std::printf("  instructions per sample, step by step (the single-step trap):\n");
    std::printf("    %-8s", "chunk");
    for (const char* n : STEP_NAMES) std::printf(" %11s", n);
    std::printf(" %11s\n", "all");
    for (const Steps& s : steps) {
        if (s.kind != 1 || (s.length != FULL_CHUNK && s.length != LAST_CHUNK)) continue;
        long all = 0;
        std::printf("    %-8ld", s.length);
        for (const long c : s.counts) {
            std::printf(" %11.2f", static_cast<double>(c) / static_cast<double>(s.length));
            all += c;
        }
        std::printf(" %11.2f   (%ld instructions)\n", static_cast<double>(all) / static_cast<double>(s.length), all);
    }
    // The launcher's clip: everything before its first sound.
    long before_sound = 0;
    for (const Steps& s : parse_steps(d.read("CLIP.TXT"))) {
        for (const long c : s.counts) before_sound += c;
        if (s.kind == 1) break;
    }
    std::printf("  the clip before its first sound: %ld instructions (%.0f ms at 3000 cycles)\n", before_sound,
                static_cast<double>(before_sound) / 3000.0);
}

// The clip's silence block as heard: the silence that starts where its
// first sound block (8516 samples at 8000 a second) has played, after the
// one window in which the speaker leaves the block's last level. It holds
// the block's 0.4 s and the player's pause before the next sound. (The
// speech's own quiet stretches, flat samples that the speaker plays as an
// even level, are silences too, 0.435 s of them at the end of the first
// phrase: so the silence is found by its place, not by its length.)
double clip_silence(const fs::path& capture) {
    constexpr double FIRST_BLOCK = 8516.0 / 8000.0;
    double at = 0;
    for (const auto& s : dos_tests::stretches(sound_tests::read_sound_file(capture))) {
        if (!s.sound && at > FIRST_BLOCK - 0.002 && at < FIRST_BLOCK + 0.010) return s.seconds;
        at += s.seconds;
    }
    return -1;
}

// The gaps of one VORPA.EXE run on each file, at a speed.
void measure_gaps(const fs::path& bin, const std::vector<std::uint8_t>& bench, const std::vector<std::uint8_t>& clip,
                  int cycles) {
    DosDrive d;
    add_file(d, bin / "VORPA.EXE", "VORPA.EXE");
    d.write("BENCH.VOC", bench);
    d.write("CLIP.VOC", clip);
    for (const char* name : {"BENCH", "CLIP"}) {
        d.line(std::string("echo ready > ") + name + ".RDY");
        d.line("pause");
        d.line(std::string("VORPA.EXE ") + name + ".VOC > NUL");
        d.line(std::string("echo done > ") + name + ".END");
        d.line("pause");
    }
    Dosbox box(d, {.display = true, .cycles = "fixed " + std::to_string(cycles), .cputype = "386", .time_limit = 240s});
    for (const char* name : {"BENCH", "CLIP"}) {
        if (!box.wait_for_file(std::string(name) + ".RDY", 60s)) {
            std::cout << "  DOSBox did not start: " << box.log() << "\n";
            return;
        }
        box.key("ctrl+F6");
        box.key("space");
        if (!box.wait_for_file(std::string(name) + ".END", 120s)) {
            std::cout << "  VORPA.EXE did not end: " << box.log() << "\n";
            return;
        }
        box.key("ctrl+F6");
        box.key("space");
    }
    box.wait_for_end();
    const auto files = box.captures();
    if (files.size() != 2) {
        std::cout << "  " << files.size() << " captures, not 2\n";
        return;
    }
    // The gap before the first chunk is the first silence; the one before
    // the second starts where the first chunk's 19998 values end. (The
    // sound itself has dips of a window here and there.)
    const auto b = dos_tests::stretches(sound_tests::read_sound_file(files[0]));
    std::printf("  fixed %5d:", cycles);
    double at = 0;
    double first_chunk_end = -1;
    std::array<double, 2> gaps{-1, -1};
    for (const auto& s : b) {
        if (!s.sound && gaps[0] < 0) {
            gaps[0] = s.seconds;
            first_chunk_end = at + s.seconds + 19998.0 / 8000.0;
        } else if (!s.sound && std::abs(at - first_chunk_end) < 0.003) {
            gaps[1] = s.seconds;
        }
        at += s.seconds;
    }
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        const std::size_t samples = i == 0 ? FULL_CHUNK : LAST_CHUNK;
        if (gaps[i] < 0) {
            std::printf("  before %5zu: under 1 ms            ", samples);
        } else {
            std::printf("  before %5zu: %4.0f ms (%5.1f a sample)", samples, gaps[i] * 1000,
                        gaps[i] * cycles * 1000 / static_cast<double>(samples));
        }
    }
    std::printf("  the clip's 0.4 s silence: %.3f s\n", clip_silence(files[1]));
}

// The show at a speed: CLICK.EXE, then KOBALT.EXE with the clip. The
// silence from the end of the beep to the clip's first sound holds the
// launcher's start and title picture (a few thousand instructions), the
// command interpreter, the player's start (which waits for the next BIOS
// tick: 0 to 55 ms) and its road to the first sound.
void measure_show(const fs::path& bin, const std::vector<std::uint8_t>& clip, int cycles) {
    DosDrive d;
    add_file(d, bin / "CLICK.EXE", "CLICK.EXE");
    add_file(d, bin / "KOBALT.EXE", "KOBALT.EXE");
    add_file(d, bin / "VORPA.EXE", "KOBALT.OVR");
    d.write("KOBALT.DAT", clip);
    d.line("echo ready > READY.TXT");
    d.line("pause");
    d.line("CLICK.EXE");
    d.line("KOBALT.EXE");
    d.line("echo done > DONE.TXT");
    Dosbox box(d, {.display = true, .cycles = "fixed " + std::to_string(cycles), .cputype = "386", .time_limit = 120s});
    if (!box.wait_for_file("READY.TXT", 60s)) {
        std::cout << "  DOSBox did not start: " << box.log() << "\n";
        return;
    }
    box.key("ctrl+F6");
    // The capture running before the beep starts.
    std::this_thread::sleep_for(500ms);
    box.key("space");
    // Keys for the message and the credits, typed while the clip plays:
    // they wait in the keyboard buffer.
    std::this_thread::sleep_for(3s);
    box.key("space");
    box.key("space");
    const bool done = box.wait_for_file("DONE.TXT", 60s);
    box.key("ctrl+F6");
    box.wait_for_end();
    const auto files = box.captures();
    if (!done || files.size() != 1) {
        std::cout << "  the show did not end with one capture: " << box.log() << "\n";
        return;
    }
    const auto s = dos_tests::stretches(sound_tests::read_sound_file(files[0]));
    if (s.size() < 3 || s[1].sound) {
        std::cout << "  KOBALT.EXE: stretches" << dos_tests::describe(s) << "\n";
        return;
    }
    std::printf("  KOBALT.EXE at fixed %d: %.0f ms from a beep before it to the clip's first sound\n", cycles,
                s[1].seconds * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> builds;
    for (int i = 1; i < argc; ++i) builds.emplace_back(argv[i]);
    if (builds.empty()) builds.push_back(dos_tests::dos_program(""));
    const auto clip = the_clip();
    const auto bench = bench_voc();
    for (const fs::path& bin : builds) {
        std::cout << "DOS build " << bin.string() << ":\n";
        count_steps(bin, bench, clip);
        std::printf("  the gap before a chunk as heard (DOSBox's speaker, 1 ms windows):\n");
        for (const int cycles : {2000, 8000, 50000}) measure_gaps(bin, bench, clip, cycles);
        measure_show(bin, clip, 3000);
    }
    return 0;
}
