#include "platform/web/sound_output/worklet_output.hpp"

#include <algorithm>
#include <cmath>

#include "platform/web/page/page.hpp"

namespace sound_output {
namespace {

constexpr double LEAD_SAMPLES = static_cast<double>(simulated_pc::OUTPUT_RATE_HZ * simulated_pc::REAL_TIME_LEAD.count() / 1000);
// How far past the lead a write may run before it sleeps: 160 ms, so that
// the page wakes 6.25 times a second for the sound. What the page shows of
// the sound keeps in step with what is heard however far ahead it runs (the
// page's whenHeard), and a stop drops what is ahead.
constexpr double REFILL_SAMPLES = 8 * LEAD_SAMPLES;
constexpr double SAMPLES_PER_MS = static_cast<double>(simulated_pc::OUTPUT_RATE_HZ) / 1000;
// The page's timers are not finer than about 4 ms once they follow each other.
constexpr int SHORTEST_SLEEP_MS = 4;

// Sleeps until about `samples` more have been heard.
void sleep_for_samples(double samples) {
    kobalt_page_sleep(std::max(SHORTEST_SLEEP_MS, static_cast<int>(std::ceil(samples / SAMPLES_PER_MS))));
}

}  // namespace

// Each time the page wakes costs its browser far more than a thread's wake-up
// costs on Linux, so the page wakes once for every REFILL of sound, never
// to poll: a write returns at once while the sound is less than a lead and
// a refill ahead of what the stage's next burst takes, and otherwise sleeps
// until about one lead is left. (The stage's clock moves a burst at a time,
// so a wake-up just short of the lead comes back at the next write.)
void WorkletOutput::write(std::span<const std::int16_t> samples) {
    kobalt_page_audio_write(samples.data(), samples.size());
    const double burst = kobalt_page_audio_burst();
    for (double ahead; (ahead = kobalt_page_audio_waiting() - burst) > LEAD_SAMPLES + REFILL_SAMPLES;) {
        sleep_for_samples(ahead - LEAD_SAMPLES);
    }
}

void WorkletOutput::drain() {
    for (double ahead; (ahead = kobalt_page_audio_waiting()) > 0;) sleep_for_samples(ahead);
}

}  // namespace sound_output
