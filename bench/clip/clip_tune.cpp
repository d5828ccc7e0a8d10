// A quick loop for tuning the clip's preparation: the bench's speech set
// prepared and rendered in this process (the player's own HALVE and speaker
// engine, the `pc` model: the player's sound sample for sample), against the
// plain sox recipe at 8000 Hz through the real player. Prints, per sound and
// on the mean, STOI, ESTOI, loudness and pause depth beside the plain
// recipe's. The tuning part only, unless `--all` (the held-out part after).
// Sounds are measured on four threads.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/clip/clip_measures.hpp"
#include "bench/clip/sound_io.hpp"
#include "bench/clip/speech_set.hpp"
#include "maker/clip/pc_render.hpp"
#include "maker/clip/prepare.hpp"

namespace fs = std::filesystem;
using namespace clip_bench;

namespace {

constexpr std::size_t THREADS = 4;

struct Result {
    Measures plain, clip;
    double clipped = 0.0;
};

Result measure_one(const SpeechSound& s, const fs::path& base) {
    Result r;
    write_wav(base.string() + ".wav", s.sound);
    const fs::path voc = base.string() + "_plain.voc";
    const fs::path render = base.string() + "_plain_render.wav";
    if (!run("sox " + quoted(fs::path(base.string() + ".wav")) + " -t voc -r 8000 -c 1 -b 8 -e unsigned-integer -D " + quoted(voc) +
             " 2>/dev/null") ||
        !run("VORPA_AUDIO=file:" + render.string() + " VORPA_SPEAKER=pc " + quoted(fs::path(KOBALT_BIN_DIR) / "vorpa") + " " +
             quoted(voc) + " >/dev/null 2>&1 </dev/null")) {
        throw std::runtime_error("the plain recipe failed on " + s.name);
    }
    r.plain = measure(s.sound, read_sound(render));
    const maker::clip::ClipRate rate = maker::clip::clip_rate(std::nullopt);
    const auto clip = maker::clip::prepare_clip(resample(s.sound.samples, s.sound.rate_hz, rate.playing_rate_hz), rate);
    r.clip = measure(s.sound, Sound{maker::clip::pc_render(clip, simulated_pc::SpeakerKind::pc), maker::clip::RENDER_RATE_HZ});
    r.clipped = clip.clipped_share;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const bool all = argc > 1 && std::string(argv[1]) == "--all";
    char pattern[] = "/tmp/clip_tune.XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    std::vector<SpeechSound> set = make_speech_set(folder);
    std::erase_if(set, [&](const SpeechSound& s) { return s.held_out && !all; });
    std::vector<Result> results(set.size());
    for (std::size_t from = 0; from < set.size(); from += THREADS) {
        std::vector<std::future<Result>> running;
        for (std::size_t i = from; i < std::min(set.size(), from + THREADS); ++i) {
            running.push_back(std::async(std::launch::async, measure_one, std::cref(set[i]), folder / ("s" + std::to_string(i))));
        }
        for (std::size_t i = from; i < std::min(set.size(), from + THREADS); ++i) results[i] = running[i - from].get();
    }
    std::printf("%-20s %13s %13s %9s %13s %8s\n", "sound", "plain", "clip", "loud(dB)", "pause c/p", "clipped");
    for (int part : {0, 1}) {
        double n = 0, stoi = 0, estoi = 0, loud = 0, worst_loud = 100, worst_pause = 100, worst_margin = 1;
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (set[i].held_out != (part == 1)) continue;
            const Result& r = results[i];
            const double d = r.clip.loudness_db - r.plain.loudness_db;
            std::printf("%-20s %.3f / %.3f %.3f / %.3f %+9.2f %6.1f/%-6.1f %7.2f%%\n", set[i].name.c_str(), r.plain.stoi, r.plain.estoi,
                        r.clip.stoi, r.clip.estoi, d, r.clip.pause_depth_db.value_or(0.0), r.plain.pause_depth_db.value_or(0.0),
                        100.0 * r.clipped);
            ++n;
            stoi += r.clip.stoi;
            estoi += r.clip.estoi;
            loud += d;
            worst_loud = std::min(worst_loud, d);
            worst_margin = std::min(worst_margin, r.clip.stoi - r.plain.stoi);
            if (r.clip.pause_depth_db && r.plain.pause_depth_db) {
                worst_pause = std::min(worst_pause, *r.clip.pause_depth_db - *r.plain.pause_depth_db);
            }
        }
        if (n == 0) continue;
        std::printf("%s mean: STOI %.4f ESTOI %.4f loudness %+.2f dB (worst %+.2f); STOI over plain at least %.3f; pauses at worst %+.1f dB\n",
                    part == 0 ? "tuning" : "held out", stoi / n, estoi / n, loud / n, worst_loud, worst_margin,
                    worst_pause == 100 ? 0.0 : worst_pause);
    }
    fs::remove_all(folder);
    return 0;
}
