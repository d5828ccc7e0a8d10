// The clip's preparation measured: every sound of the bench's speech set
// (bench/clip/speech_set.cpp) through the real player's `pc` speaker, as
// kobalt-make clip prepares it and as the README's plain sox recipe makes it
// (at 8000 Hz and at the best rate for it), beside the limits (an ideal
// 8-bit converter at the clip's rate; the 16 levels without the speaker).
// Prints STOI, ESTOI, loudness and pause depth per sound, the means of the
// tuning part and of the part held out, the rates tried and the speed.
// `--quick`: the plain recipe at 8000 Hz and the clip at its default rate
// only; `--speed [RUNS]`: the speed line alone, RUNS times.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/clip/clip_measures.hpp"
#include "bench/clip/player_runs.hpp"
#include "bench/clip/sound_io.hpp"
#include "bench/clip/speech_set.hpp"
#include "maker/clip/clip_rate.hpp"
#include "maker/clip/prepare.hpp"
#include "platform/sound_coding/mix_down.hpp"
#include "platform/linux/maker/sound_reader.hpp"
#include "platform/sound_coding/resample.hpp"

namespace fs = std::filesystem;
using namespace clip_bench;

namespace {

const std::vector<int> PLAIN_RATES{8000, 11025, 16000, 22050};
const std::vector<double> CLIP_RATES{15700.0, 20933.0, 31400.0};

struct Row {
    std::string name;
    bool held_out = false;
    Measures plain8k, plain_best, clip_pc, clip_line, ideal;
    int plain_best_rate = 0;
    double estimate = 0.0;
    int levels = 0;
    double clipped = 0.0;
    std::map<double, Measures> clip_rates;
    std::map<int, Measures> plain_rates;
};

// The source at the playing rate as kobalt-make clip takes it: by the
// homes' own resampler (the bench's measures use libsoxr's best setting).
std::vector<float> at_playing_rate(const Sound& source, maker::clip::ClipRate rate) {
    return sound_coding::resample(source.samples, source.rate_hz, rate.playing_rate_hz, sound_coding::Quality::kept);
}

maker::clip::PreparedClip prepare(const Sound& source, maker::clip::ClipRate rate) {
    return maker::clip::prepare_clip(at_playing_rate(source, rate), rate);
}

Sound ideal_8bit(const Sound& source, double rate_hz) {
    Sound s{resample(source.samples, source.rate_hz, rate_hz), rate_hz};
    for (float& v : s.samples) v = static_cast<float>((std::clamp(std::round(v * 128.0f + 128.0f), 0.0f, 255.0f) - 128.0f) / 128.0f);
    return s;
}

void print_row(const Row& r) {
    auto pause = [](const Measures& m) { return m.pause_depth_db ? std::to_string(static_cast<int>(std::lround(*m.pause_depth_db))) : std::string("-"); };
    std::printf("| %s | %.3f / %.3f | %.3f / %.3f (%d) | %.3f / %.3f | %.3f | %.3f / %.3f | %.3f / %.3f | %+.1f | %s / %s | %d | %.2f %% |\n",
                r.name.c_str(), r.plain8k.stoi, r.plain8k.estoi, r.plain_best.stoi, r.plain_best.estoi, r.plain_best_rate,
                r.clip_pc.stoi, r.clip_pc.estoi, r.estimate, r.clip_line.stoi, r.clip_line.estoi, r.ideal.stoi, r.ideal.estoi,
                r.clip_pc.loudness_db - r.plain8k.loudness_db, pause(r.clip_pc).c_str(), pause(r.plain8k).c_str(), r.levels,
                100.0 * r.clipped);
}

void print_means(const char* title, const std::vector<Row>& rows, int held_out) {
    double n = 0, ps = 0, pe = 0, bs = 0, be = 0, cs = 0, ce = 0, es = 0, ls = 0, le = 0, is = 0, ie = 0, loud = 0;
    double worst_margin = 1.0, worst_loud = 100.0, worst_pause = 100.0;
    for (const Row& r : rows) {
        if (held_out >= 0 && r.held_out != (held_out == 1)) continue;
        ++n;
        ps += r.plain8k.stoi; pe += r.plain8k.estoi; bs += r.plain_best.stoi; be += r.plain_best.estoi;
        cs += r.clip_pc.stoi; ce += r.clip_pc.estoi; es += r.estimate; ls += r.clip_line.stoi; le += r.clip_line.estoi;
        is += r.ideal.stoi; ie += r.ideal.estoi;
        const double d = r.clip_pc.loudness_db - r.plain8k.loudness_db;
        loud += d;
        worst_loud = std::min(worst_loud, d);
        worst_margin = std::min(worst_margin, r.clip_pc.stoi - std::max(r.plain8k.stoi, r.plain_best.stoi));
        if (r.clip_pc.pause_depth_db && r.plain8k.pause_depth_db) {
            worst_pause = std::min(worst_pause, *r.clip_pc.pause_depth_db - *r.plain8k.pause_depth_db);
        }
    }
    if (n == 0) return;
    std::printf("| **%s mean** | %.3f / %.3f | %.3f / %.3f | %.3f / %.3f | %.3f | %.3f / %.3f | %.3f / %.3f | %+.1f | | | |\n", title,
                ps / n, pe / n, bs / n, be / n, cs / n, ce / n, es / n, ls / n, le / n, is / n, ie / n, loud / n);
    std::printf("%s: clip STOI above the plain recipe's (both rates) by at least %.3f on every sound; loudness at worst %+.1f dB; "
                "pauses at worst %+.1f dB deeper than the plain recipe's\n",
                title, worst_margin, worst_loud, worst_pause == 100.0 ? 0.0 : worst_pause);
}

void speed(const std::vector<SpeechSound>& set) {
    // A minute of 44.1 kHz stereo speech: the set over and over.
    constexpr double RATE = 44100.0;
    std::vector<float> stereo;
    while (stereo.size() < static_cast<std::size_t>(2 * 60 * RATE)) {
        for (const SpeechSound& s : set) {
            for (float v : resample(s.sound.samples, s.sound.rate_hz, RATE)) {
                stereo.push_back(v);
                stereo.push_back(0.5f * v);  // channels that differ, mixed to 0.75 v
            }
        }
    }
    stereo.resize(static_cast<std::size_t>(2 * 60 * RATE));
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    std::vector<float> mono;
    sound_coding::mix_down(stereo, 2, mono);
    const maker::clip::ClipRate rate = maker::clip::clip_rate(std::nullopt);
    const auto source = sound_coding::resample(mono, RATE, rate.playing_rate_hz, sound_coding::Quality::kept);
    const auto t1 = clock::now();
    const auto clip = maker::clip::prepare_clip(source, rate);
    const auto t2 = clock::now();
    const double estimate = maker::clip::intelligibility_estimate(source, clip, *maker_host::make_sound_reader());
    const auto t3 = clock::now();
    auto s = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    std::printf("\nspeed, a minute of 44.1 kHz stereo on one core: mixed down and resampled (the host's part, libsamplerate) %.2f s, "
                "prepared %.2f s, estimate %.2f s (STOI %.3f); preparation and estimate together %.2f s\n",
                s(t0, t1), s(t1, t2), s(t2, t3), estimate, s(t1, t3));
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    char pattern[] = "/tmp/clip_bench.XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    const std::vector<SpeechSound> set = make_speech_set(folder);
    // --speed [RUNS]: the speed line only, RUNS times (the machine may be shared).
    if (argc > 1 && std::string(argv[1]) == "--speed") {
        const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
        for (int i = 0; i < runs; ++i) speed(set);
        fs::remove_all(folder);
        return 0;
    }
    const maker::clip::ClipRate chosen = maker::clip::clip_rate(std::nullopt);
    std::vector<Row> rows;
    int n = 0;
    for (const SpeechSound& s : set) {
        const fs::path base = folder / ("s" + std::to_string(n++));
        write_wav(base.string() + ".wav", s.sound);
        Row r;
        r.name = s.name;
        r.held_out = s.held_out;
        // The plain recipe, as the README gives it, at each rate.
        for (int rate : PLAIN_RATES) {
            if (quick && rate != 8000) continue;
            const fs::path voc = base.string() + "_plain" + std::to_string(rate) + ".voc";
            plain_recipe(base.string() + ".wav", rate, voc);
            r.plain_rates[rate] = measure(s.sound, play(voc, "pc", base.string() + "_plain.wav"));
        }
        r.plain8k = r.plain_rates[8000];
        r.plain_best = r.plain8k;
        r.plain_best_rate = 8000;
        for (const auto& [rate, m] : r.plain_rates) {
            if (m.stoi > r.plain_best.stoi) {
                r.plain_best = m;
                r.plain_best_rate = rate;
            }
        }
        // The clip as prepared, at the rates tried.
        for (double asked : CLIP_RATES) {
            const maker::clip::ClipRate rate = maker::clip::clip_rate(asked);
            if (quick && rate.time_constant != chosen.time_constant) continue;
            const auto clip = prepare(s.sound, rate);
            const fs::path voc = base.string() + "_clip.voc";
            write_voc(voc, rate.time_constant, clip.samples, clip.blocks);
            r.clip_rates[rate.playing_rate_hz] = measure(s.sound, play(voc, "pc", base.string() + "_clip.wav"));
            if (rate.time_constant == chosen.time_constant) {
                r.clip_pc = r.clip_rates[rate.playing_rate_hz];
                r.clip_line = measure(s.sound, play(voc, "line", base.string() + "_line.wav"));
                r.levels = clip.levels_used;
                r.clipped = clip.clipped_share;
                r.estimate = maker::clip::intelligibility_estimate(at_playing_rate(s.sound, rate), clip, *maker_host::make_sound_reader());
            }
        }
        r.ideal = measure_in_step(s.sound, ideal_8bit(s.sound, chosen.playing_rate_hz));
        rows.push_back(r);
    }
    std::printf("clip at %.0f Hz (time constant %d)%s; STOI / ESTOI through the `pc` speaker unless said\n\n", chosen.playing_rate_hz,
                chosen.time_constant, quick ? ", quick: the plain recipe at 8000 Hz only" : "");
    std::printf("| sound | plain 8000 Hz | plain, best rate (Hz) | clip | clip, estimate | clip, `line` | ideal 8-bit | loudness vs plain (dB) | pause depth clip / plain (dB) | levels | clipped |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (int part : {0, 1}) {
        for (const Row& r : rows) {
            if (r.held_out == (part == 1)) print_row(r);
        }
        print_means(part == 0 ? "tuning" : "held out", rows, part);
    }
    print_means("all", rows, -1);
    std::printf("\nmean STOI / ESTOI by rate:\n");
    std::map<double, std::pair<double, double>> by_rate;
    std::map<int, std::pair<double, double>> plain_by_rate;
    for (const Row& r : rows) {
        for (const auto& [rate, m] : r.clip_rates) { by_rate[rate].first += m.stoi / rows.size(); by_rate[rate].second += m.estoi / rows.size(); }
        for (const auto& [rate, m] : r.plain_rates) { plain_by_rate[rate].first += m.stoi / rows.size(); plain_by_rate[rate].second += m.estoi / rows.size(); }
    }
    for (const auto& [rate, m] : by_rate) std::printf("  clip at %.0f Hz: %.3f / %.3f\n", rate, m.first, m.second);
    for (const auto& [rate, m] : plain_by_rate) std::printf("  plain recipe at %d Hz: %.3f / %.3f\n", rate, m.first, m.second);
    speed(set);
    fs::remove_all(folder);
    return 0;
}
