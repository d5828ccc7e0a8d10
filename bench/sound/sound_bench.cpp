// Prints how fast the speaker sound renders, on one processor core: the
// engine alone, and vorpa on the longest sound block a voice file can hold
// (16 MB at 8000 Hz, about 35 minutes of sound) to a sound file, side by side
// with sox converting the same file to 48 kHz 16-bit; vorpa's start-up
// against a program that only loads the same shared libraries; its peak
// memory; and its share of the processor while it plays the show's clip in
// real time.
//
//   sound_bench [SECONDS]   (default 60 seconds of sound per rate for the engine alone)
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/simulated_pc/speaker_and_timer.hpp"
#include "platform/simulated_pc/small_speaker.hpp"
#include "platform/simulated_pc/speaker_audio.hpp"
#include "player/pc_sound.hpp"
#include "player/voc_pc.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Counts what it is given, as fast as a file would take it.
struct Discard final : simulated_pc::AudioOutput {
    std::int64_t samples = 0;
    void write(std::span<const std::int16_t> s) override { samples += static_cast<std::int64_t>(s.size()); }
    void drain() override {}
    bool real_time() const override { return false; }
};

// Chunks of speech-like sound (two tones and a little noise), converted by
// HALVE as the player converts them.
std::vector<VOC_DATA::VOICE_BLOCK> chunks_for(int rate, double seconds, std::size_t& samples) {
    const auto total = static_cast<std::size_t>(seconds * rate);
    std::vector<VOC_DATA::VOICE_BLOCK> chunks;
    std::uint32_t noise = 1;
    samples = 0;
    for (std::size_t done = 0; done < total; done += VOC_DATA::MAX_DATA) {
        VOC_DATA::VOICE_BLOCK& b = chunks.emplace_back();
        b.KIND = VOC_DATA::BLOCK_KIND::VOICE_DATA;
        b.RATE = static_cast<std::int16_t>(rate);
        b.LENGTH = static_cast<std::int16_t>(std::min<std::size_t>(VOC_DATA::MAX_DATA, total - done));
        for (int i = 0; i < b.LENGTH; ++i) {
            const double t = static_cast<double>(done + static_cast<std::size_t>(i)) / rate;
            noise = noise * 1103515245 + 12345;
            const double v = 60 * std::sin(2 * std::numbers::pi * 220 * t) + 30 * std::sin(2 * std::numbers::pi * 1250 * t) +
                             static_cast<double>((noise >> 16) % 17) - 8;
            b.DATA[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(128 + v));
        }
        VOC_PC::HALVE(b);
        samples += 2 * static_cast<std::size_t>(b.LENGTH);
    }
    return chunks;
}

void rendering_speed(int rate, double seconds) {
    std::size_t samples = 0;
    std::vector<VOC_DATA::VOICE_BLOCK> chunks = chunks_for(rate, seconds, samples);
    Discard out;
    simulated_pc::SmallSpeaker model;
    simulated_pc::SpeakerAudio audio(out, model, false);
    simulated_pc::SpeakerAndTimer pc({}, &audio);
    PC_SOUND::initialise(pc);
    PC_SOUND::SET_RATE(static_cast<std::uint16_t>(rate));
    const auto start = Clock::now();
    for (const auto& b : chunks) PC_SOUND::PLAY_LEVELS(pc, b.DATA.data(), static_cast<std::uint16_t>(b.LENGTH));
    pc.flush();
    audio.finish(pc.now());
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double sound_seconds = static_cast<double>(pc.now()) / pc::TIMER_INPUT_HZ;
    std::printf("rendering at %5d Hz: %.1f s of sound in %.3f s: %.0fx real time (%lld samples out)\n", rate,
                sound_seconds, wall, sound_seconds / wall, static_cast<long long>(out.samples));
}

// The small speaker alone: a realistic line (ten seconds of the speech-like
// sound at 8000 Hz, as the engine makes it) given to it again and again in
// the engine's blocks of 480 samples, 48 000 000 samples in all.
void speaker_model_speed() {
    // The line, taken from the engine by a model that only keeps it.
    struct Keep final : simulated_pc::SpeakerModel {
        std::vector<std::int32_t> line;
        void shape(std::span<const std::int32_t> l, std::span<std::int16_t> sound) override {
            line.insert(line.end(), l.begin(), l.end());
            std::fill(sound.begin(), sound.end(), std::int16_t{0});
        }
    };
    std::size_t samples = 0;
    const std::vector<VOC_DATA::VOICE_BLOCK> chunks = chunks_for(8000, 10, samples);
    Discard out;
    Keep keep;
    simulated_pc::SpeakerAudio audio(out, keep, false);
    simulated_pc::SpeakerAndTimer pc({}, &audio);
    PC_SOUND::initialise(pc);
    PC_SOUND::SET_RATE(8000);
    for (const auto& b : chunks) PC_SOUND::PLAY_LEVELS(pc, b.DATA.data(), static_cast<std::uint16_t>(b.LENGTH));
    pc.flush();
    audio.finish(pc.now());
    const std::vector<std::int32_t>& line = keep.line;

    // Five rounds, the fastest taken: the figure when nothing else gets in the way.
    constexpr std::size_t ROUNDS = 5;
    constexpr std::size_t ROUND = 48'000'000 / ROUNDS;
    constexpr std::size_t BLOCK = 480;
    simulated_pc::SmallSpeaker model;
    std::vector<std::int16_t> sound(BLOCK);
    std::int64_t check = 0;
    double least = 1e9;
    for (std::size_t r = 0; r < ROUNDS; ++r) {
        const auto start = Clock::now();
        for (std::size_t done = 0; done < ROUND;) {
            for (std::size_t at = 0; at + BLOCK <= line.size() && done < ROUND; at += BLOCK, done += BLOCK) {
                model.shape({line.data() + at, BLOCK}, sound);
                check += sound[(done / BLOCK) % BLOCK];
            }
        }
        least = std::min(least, std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf("small speaker alone, %zu samples in blocks of %zu: %.2f ns per sample (fastest of %zu rounds of %zu; check %lld)\n",
                ROUNDS * ROUND, BLOCK, least / ROUND * 1e9, ROUNDS, ROUND, static_cast<long long>(check));
}

// A voice file of one sound block of `bytes` speech-like samples (two tones
// and a little noise, as for the engine alone) at 8000 Hz.
void write_voice_file(const std::filesystem::path& path, std::uint32_t bytes) {
    std::ofstream f(path, std::ios::binary);
    const unsigned char header[26] = {'C', 'r', 'e', 'a', 't', 'i', 'v', 'e', ' ', 'V', 'o', 'i', 'c',
                                      'e', ' ', 'F', 'i', 'l', 'e', 0x1A, 26, 0, 0x0A, 0x01, 0x29, 0x11};
    f.write(reinterpret_cast<const char*>(header), sizeof header);
    const std::uint32_t length = bytes + 2;
    const unsigned char block[6] = {1, static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                    static_cast<unsigned char>(length >> 16), 131, 0};
    f.write(reinterpret_cast<const char*>(block), sizeof block);
    // Five seconds of it, repeated.
    std::vector<char> samples(40000);
    std::uint32_t noise = 1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / 8000;
        noise = noise * 1103515245 + 12345;
        const double v = 60 * std::sin(2 * std::numbers::pi * 220 * t) + 30 * std::sin(2 * std::numbers::pi * 1250 * t) +
                         static_cast<double>((noise >> 16) % 17) - 8;
        samples[i] = static_cast<char>(std::lround(128 + v));
    }
    for (std::uint32_t left = bytes; left > 0;) {
        const auto n = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(samples.size()));
        f.write(samples.data(), n);
        left -= n;
    }
    f.put(0);
}

struct Run {
    double wall;  // seconds
    double cpu;   // user and system, seconds
    long peak_kib;
    int status;
};

// Runs a program with its standard handles on /dev/null and the environment given on top of ours.
Run run(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return {std::chrono::duration<double>(Clock::now() - start).count(), cpu, usage.ru_maxrss, status};
}

std::string bin(const char* name) { return std::string(KOBALT_BIN_DIR) + "/" + name; }

// The shared libraries a program loads, as the dynamic loader lists them.
int shared_libraries(const std::string& program) {
    const std::string command = "LD_TRACE_LOADED_OBJECTS=1 " + program + " 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return -1;
    int lines = 0;
    for (int c; (c = std::fgetc(p)) != EOF;) lines += c == '\n';
    ::pclose(p);
    return lines;
}

// The fastest of a few runs, by wall time: what the program does when nothing else gets in its way.
Run fastest(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env, int runs) {
    Run best = run(argv, env);
    for (int i = 1; i < runs; ++i) {
        const Run r = run(argv, env);
        if (r.status != 0) return r;
        if (r.wall < best.wall) best = r;
    }
    return best;
}

// The least CPU time of many runs: what the program costs when nothing else gets in its way.
double least_cpu(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env, int runs) {
    double least = 1e9;
    for (int i = 0; i < runs; ++i) least = std::min(least, run(argv, env).cpu);
    return least;
}

// Keeps this process and its children on one core, the first one it may use.
int pin_to_one_core() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            return ::sched_setaffinity(0, sizeof one, &one) == 0 ? cpu : -1;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    const int core = pin_to_one_core();
    std::printf("on core %d alone\n", core);
    speaker_model_speed();
    rendering_speed(8000, seconds);
    rendering_speed(22050, seconds);

    const auto dir = std::filesystem::temp_directory_path() / ("sound_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto tiny = dir / "tiny.voc";
    const auto small = dir / "small.voc";
    const auto large = dir / "large.voc";
    write_voice_file(tiny, 100);
    write_voice_file(small, 20000);
    constexpr std::uint32_t LARGE = 16'777'215 - 2;  // the largest block length field
    write_voice_file(large, LARGE);
    const std::string vorpa = bin("vorpa");
    const auto to_file = [&](const std::string& name) { return std::vector<std::pair<std::string, std::string>>{{"VORPA_AUDIO", "file:" + (dir / name).string()}}; };

    // Ticks per sample at 8000 Hz: 149, so the sound lasts LARGE * 149 ticks.
    const double large_sound = LARGE * 149.0 / 1'193'180;
    // The fastest of three runs of each.
    constexpr int LARGE_RUNS = 3;
    const Run large_run = fastest({vorpa, large.string()}, to_file("large.wav"), LARGE_RUNS);
    std::printf("vorpa, 16 MB block at 8000 Hz (%.0f s of sound) to a WAV file: %.2f s (%.2f s CPU), %.0fx real time (fastest of %d)\n",
                large_sound, large_run.wall, large_run.cpu, large_sound / large_run.wall, LARGE_RUNS);
    const Run sox = fastest({"sox", large.string(), "-r", "48000", "-b", "16", (dir / "sox.wav").string()}, {}, LARGE_RUNS);
    if (sox.status == 0) {
        std::printf("sox, the same file to 48 kHz 16-bit WAV:                 %.2f s (%.2f s CPU), %.0fx real time\n", sox.wall,
                    sox.cpu, large_sound / sox.wall);
    } else {
        std::printf("sox: not run (not installed?)\n");
    }
    std::filesystem::remove(dir / "large.wav");
    std::filesystem::remove(dir / "sox.wav");

    constexpr int RUNS = 40;
    const double start_up = least_cpu({vorpa, tiny.string()}, to_file("tiny.wav"), RUNS);
    const std::string empty = bin("empty_linked");
    const double loading = least_cpu({empty}, {}, RUNS);
    std::printf("start-up, a 100-sample file to a WAV file: %.2f ms CPU; loading the same %d shared libraries (%d for vorpa) alone: %.2f ms; "
                "difference %.2f ms (least of %d runs each)\n",
                start_up * 1e3, shared_libraries(empty), shared_libraries(vorpa), loading * 1e3, (start_up - loading) * 1e3, RUNS);

    const Run small_run = run({vorpa, small.string()}, to_file("small.wav"));
    std::printf("vorpa peak memory: %ld KiB for a 20000-byte block, %ld KiB for the 16 MB block\n", small_run.peak_kib,
                large_run.peak_kib);

    const Run clip = run({vorpa, KOBALT_CLIP}, {{"VORPA_AUDIO", "none"}});
    std::printf("real time, the show's clip with VORPA_AUDIO=none: %.2f s, %.3f s CPU: %.1f%% of a core\n", clip.wall, clip.cpu,
                100 * clip.cpu / clip.wall);
    std::filesystem::remove_all(dir);
    return small_run.status == 0 && large_run.status == 0 && clip.status == 0 ? 0 : 1;
}
