#include "platform/web/sound_output/worklet_output.hpp"

#include "platform/web/page/page.hpp"

namespace sound_output {
namespace {

constexpr double LEAD_SAMPLES = static_cast<double>(simulated_pc::OUTPUT_RATE_HZ * simulated_pc::REAL_TIME_LEAD.count() / 1000);
// The page's timers are not finer than about 4 ms once they follow each other.
constexpr int POLL_MS = 4;

}  // namespace

void WorkletOutput::write(std::span<const std::int16_t> samples) {
    kobalt_page_audio_write(samples.data(), samples.size());
    while (kobalt_page_audio_waiting() > LEAD_SAMPLES) kobalt_page_sleep(POLL_MS);
}

void WorkletOutput::drain() {
    while (kobalt_page_audio_waiting() > 0) kobalt_page_sleep(POLL_MS);
}

}  // namespace sound_output
