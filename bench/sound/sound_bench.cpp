// Prints how fast the speaker sound renders and how much memory vorpa needs
// for the longest sound block a voice file can hold.
//
//   sound_bench [SECONDS]   (default 60 seconds of sound per rate)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/sound/simulated_pc.hpp"
#include "platform/sound/small_speaker.hpp"
#include "platform/sound/speaker_audio.hpp"
#include "player/pc_sound.hpp"
#include "player/voc_pc.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Counts what it is given, as fast as a file would take it.
struct Discard final : sound::AudioOutput {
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
    sound::SmallSpeaker model;
    sound::SpeakerAudio audio(out, model, false);
    sound::SimulatedPc pc({}, &audio);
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

// A voice file of one sound block of `bytes` samples at 22222 Hz.
void write_voice_file(const std::filesystem::path& path, std::uint32_t bytes) {
    std::ofstream f(path, std::ios::binary);
    const unsigned char header[26] = {'C', 'r', 'e', 'a', 't', 'i', 'v', 'e', ' ', 'V', 'o', 'i', 'c',
                                      'e', ' ', 'F', 'i', 'l', 'e', 0x1A, 26, 0, 0x0A, 0x01, 0x29, 0x11};
    f.write(reinterpret_cast<const char*>(header), sizeof header);
    const std::uint32_t length = bytes + 2;
    const unsigned char block[6] = {1, static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                    static_cast<unsigned char>(length >> 16), 211, 0};
    f.write(reinterpret_cast<const char*>(block), sizeof block);
    std::vector<char> samples(1 << 20);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<char>(128 + 40 * std::sin(i * 0.07));
    for (std::uint32_t left = bytes; left > 0;) {
        const auto n = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(samples.size()));
        f.write(samples.data(), n);
        left -= n;
    }
    f.put(0);
}

struct Run {
    double seconds;
    long peak_kib;
    int status;
};

Run run_vorpa(const std::filesystem::path& voc, const std::string& audio) {
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::setenv("VORPA_AUDIO", audio.c_str(), 1);
        const std::string exe = std::string(KOBALT_BIN_DIR) + "/vorpa";
        ::execl(exe.c_str(), exe.c_str(), voc.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return {std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss, status};
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    rendering_speed(8000, seconds);
    rendering_speed(22050, seconds);

    const auto dir = std::filesystem::temp_directory_path() / ("sound_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto small = dir / "small.voc";
    const auto large = dir / "large.voc";
    write_voice_file(small, 20000);
    write_voice_file(large, 16'777'215 - 2);  // the largest block length field
    const Run small_run = run_vorpa(small, "file:/dev/null");
    const Run large_run = run_vorpa(large, "file:/dev/null");
    const Run large_wav = run_vorpa(large, "file:" + (dir / "large.wav").string());
    const double large_sound = (16'777'215.0 - 2) / 22222;
    std::printf("vorpa peak memory: %ld KiB for a 20000-byte block, %ld KiB for a 16 MB block (%.0f s of sound)\n",
                small_run.peak_kib, large_run.peak_kib, large_sound);
    std::printf("vorpa on the 16 MB block: %.2f s to /dev/null (%.0fx real time), %.2f s to a WAV file (%.0fx), %ld KiB peak\n",
                large_run.seconds, large_sound / large_run.seconds, large_wav.seconds, large_sound / large_wav.seconds,
                large_wav.peak_kib);
    std::filesystem::remove_all(dir);
    return small_run.status == 0 && large_run.status == 0 && large_wav.status == 0 ? 0 : 1;
}
