/*
 * Cuts a recording into 1 ms windows, measures each window's swing on the first channel, and
 * merges neighbouring windows of the same kind into alternating stretches of sound and silence.
 */
#include "tests/dos/speaker_stretches.hpp"

#include <algorithm>

namespace dos_tests {

std::vector<Stretch> stretches(const sound_tests::SoundFile& f) {
    const std::size_t window = static_cast<std::size_t>(f.rate) / 1000;
    const auto channels = static_cast<std::size_t>(f.channels);
    const std::size_t frames = f.samples.size() / channels;
    std::vector<int> swing;
    for (std::size_t at = 0; at + window <= frames; at += window) {
        int lo = 32767;
        int hi = -32768;
        for (std::size_t i = at; i < at + window; ++i) {
            lo = std::min<int>(lo, f.samples[i * channels]);
            hi = std::max<int>(hi, f.samples[i * channels]);
        }
        swing.push_back(hi - lo);
    }
    const int loudest = swing.empty() ? 0 : *std::max_element(swing.begin(), swing.end());
    std::vector<Stretch> result;
    for (const int s : swing) {
        // With a loudest swing of 8000, 2000 counts as sound and 1999 does not. A recording that
        // never moves has loudest 0, stays silence, and ends as an empty result.
        const bool sound = loudest > 0 && s * 4 >= loudest;
        if (result.empty() || result.back().sound != sound) result.push_back({sound, 0});
        result.back().seconds += 0.001;
    }
    while (!result.empty() && !result.back().sound) result.pop_back();
    // Neighbouring stretches differ in kind, so at most one silence leads.
    if (!result.empty() && !result.front().sound) result.erase(result.begin());
    return result;
}

std::string describe(const std::vector<Stretch>& s) {
    std::string text;
    for (const auto& x : s) text += (x.sound ? " sound " : " silence ") + std::to_string(x.seconds);
    return text;
}

}  // namespace dos_tests
