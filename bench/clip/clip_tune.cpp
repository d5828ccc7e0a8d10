// The clip's preparation measured in this process, for tuning: the bench's
// speech set prepared and rendered through the player's own engine and the
// `pc` speaker model (maker/clip/pc_render.*, the player's sound sample for
// sample), against the plain sox recipe through the real player, measured as
// clip_bench measures. The tuning part only, unless --all; four sounds at a
// time; --shifts N for the mean of N preparations (below). Prints each sound's STOI / ESTOI, loudness and pause depth against
// the plain recipe's, the clipped share, the means, and the preparation's
// time (clip_bench measures it on one core, alone).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/clip/clip_measures.hpp"
#include "bench/clip/player_runs.hpp"
#include "bench/clip/speech_set.hpp"
#include "maker/clip/clip_rate.hpp"
#include "maker/clip/pc_render.hpp"
#include "maker/clip/prepare.hpp"

namespace fs = std::filesystem;
using namespace clip_bench;

namespace {

constexpr unsigned WORKERS = 4;
// The player's sound package keeps its state as the player does, in one
// place: one render at a time.
std::mutex render_one_at_a_time;

struct Row {
    Measures plain, clip;
    double clipped = 0.0;
    double seconds = 0.0;          // of sound
    double prepare_seconds = 0.0;  // to prepare it
};

// The levels answer small changes of their input unevenly (a chunk cut a
// value later, a level chosen the other way), so a figure of one
// preparation moves by a few hundredths; with --shifts N each sound is
// prepared N times, starting 0 to N - 1 samples later, and its figures are
// the means.
Row measure_one(const SpeechSound& s, const fs::path& base, int shifts) {
    Row r;
    write_wav(base.string() + ".wav", s.sound);
    plain_recipe(base.string() + ".wav", 8000, base.string() + "_plain.voc");
    r.plain = measure(s.sound, play(base.string() + "_plain.voc", "pc", base.string() + "_plain_render.wav"));
    const maker::clip::ClipRate rate = maker::clip::clip_rate(std::nullopt);
    const auto resampled = resample(s.sound.samples, s.sound.rate_hz, rate.playing_rate_hz);
    double pause = 0.0;
    for (int shift = 0; shift < shifts; ++shift) {
        std::vector<float> source(static_cast<std::size_t>(shift), 0.0f);
        source.insert(source.end(), resampled.begin(), resampled.end());
        const auto start = std::chrono::steady_clock::now();
        const auto clip = maker::clip::prepare_clip(source, rate);
        r.prepare_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.seconds += static_cast<double>(source.size()) / rate.playing_rate_hz;
        Sound render{{}, maker::clip::RENDER_RATE_HZ};
        {
            const std::scoped_lock lock(render_one_at_a_time);
            render.samples = maker::clip::pc_render(clip, simulated_pc::SpeakerKind::pc);
        }
        const Measures m = measure(s.sound, render);
        r.clip.stoi += m.stoi / shifts;
        r.clip.estoi += m.estoi / shifts;
        r.clip.loudness_db += m.loudness_db / shifts;
        if (m.pause_depth_db) pause += *m.pause_depth_db / shifts;
        if (m.pause_depth_db) r.clip.pause_depth_db = pause;
        r.clipped += clip.clipped_share / shifts;
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    bool all = false;
    int shifts = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--all") {
            all = true;
        } else if (a == "--shifts" && i + 1 < argc) {
            shifts = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: clip_tune [--all] [--shifts N]\n");
            return 2;
        }
    }
    char pattern[] = "/tmp/clip_tune.XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    std::vector<SpeechSound> set = make_speech_set(folder);
    if (!all) std::erase_if(set, [](const SpeechSound& s) { return s.held_out; });
    std::vector<Row> rows(set.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> workers;
    for (unsigned w = 0; w < WORKERS; ++w) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < set.size(); i = next++)
                rows[i] = measure_one(set[i], folder / ("s" + std::to_string(i)), shifts);
        });
    }
    workers.clear();
    std::printf(
        "| sound | clip STOI / ESTOI | plain STOI | loudness vs plain (dB) | pauses vs plain (dB) | clipped "
        "|\n|---|---|---|---|---|---|\n");
    for (int part : {0, 1}) {
        double n = 0, stoi = 0, estoi = 0, loud = 0, worst_loud = 100, worst_margin = 1, worst_pause = 100;
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (set[i].held_out != (part == 1)) continue;
            const Row& r = rows[i];
            const double d = r.clip.loudness_db - r.plain.loudness_db;
            std::string pause = "-";
            if (r.clip.pause_depth_db && r.plain.pause_depth_db) {
                const double p = *r.clip.pause_depth_db - *r.plain.pause_depth_db;
                worst_pause = std::min(worst_pause, p);
                pause = std::to_string(p).substr(0, 5);
            }
            std::printf("| %s | %.3f / %.3f | %.3f | %+.1f | %s | %.2f %% |\n", set[i].name.c_str(), r.clip.stoi, r.clip.estoi,
                        r.plain.stoi, d, pause.c_str(), 100.0 * r.clipped);
            ++n;
            stoi += r.clip.stoi;
            estoi += r.clip.estoi;
            loud += d;
            worst_loud = std::min(worst_loud, d);
            worst_margin = std::min(worst_margin, r.clip.stoi - r.plain.stoi);
        }
        if (n == 0) continue;
        std::printf("| **%s mean** | %.3f / %.3f | | %+.1f (worst %+.1f) | worst %+.1f | STOI margin at worst %+.3f |\n",
                    part == 0 ? "tuning" : "held out", stoi / n, estoi / n, loud / n, worst_loud, worst_pause == 100 ? 0.0 : worst_pause,
                    worst_margin);
    }
    double seconds = 0.0, prepare_seconds = 0.0;
    for (const Row& r : rows) {
        seconds += r.seconds;
        prepare_seconds += r.prepare_seconds;
    }
    std::printf("prepared in %.2f s a minute of sound (%u at a time)\n", prepare_seconds / seconds * 60.0, WORKERS);
    fs::remove_all(folder);
    return 0;
}
