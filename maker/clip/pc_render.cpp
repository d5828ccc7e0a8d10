#include "maker/clip/pc_render.hpp"

#include <algorithm>
#include <memory>

#include "platform/simulated_pc/audio_output.hpp"
#include "platform/simulated_pc/audible_pc.hpp"
#include "player/pc_sound.hpp"
#include "player/voc_data.hpp"
#include "player/voc_pc.hpp"

namespace maker::clip {
namespace {

// The machine's sound kept, as a sound file would keep it.
class KeptSound final : public simulated_pc::AudioOutput {
public:
    explicit KeptSound(std::vector<float>& kept) : kept_(kept) {}
    void write(std::span<const std::int16_t> samples) override {
        for (std::int16_t s : samples) kept_.push_back(static_cast<float>(s) / 32768.0f);
    }
    void drain() override {}
    bool real_time() const override { return false; }

private:
    std::vector<float>& kept_;
};

}  // namespace

std::vector<float> pc_render(const PreparedClip& clip, simulated_pc::SpeakerKind speaker) {
    std::vector<float> sound;
    sound.reserve(static_cast<std::size_t>(static_cast<double>(clip.samples.size()) / clip.rate.playing_rate_hz * RENDER_RATE_HZ) + 4096);
    simulated_pc::AudiblePc machine(std::make_unique<KeptSound>(sound), simulated_pc::make_speaker_model(speaker));
    PC_SOUND::initialise(machine.speaker_and_timer());
    const auto block = std::make_unique<VOC_DATA::VOICE_BLOCK>();
    const auto rate = static_cast<std::int16_t>(1'000'000 / (256 - clip.rate.time_constant));
    // The reader's chunks, each converted and sounded by itself: 20000
    // samples at most, from each block's start.
    std::size_t start = 0;
    for (const std::size_t block_samples : clip.blocks) {
        for (std::size_t at = 0, length = 0; at < block_samples; at += length) {
            length = std::min<std::size_t>(VOC_DATA::MAX_DATA, block_samples - at);
            block->KIND = VOC_DATA::BLOCK_KIND::VOICE_DATA;
            block->PACK = VOC_DATA::PACK_KIND::UNPACKED;
            block->RATE = rate;
            block->LENGTH = static_cast<std::int16_t>(length);
            std::copy_n(clip.samples.begin() + static_cast<std::ptrdiff_t>(start + at), length, block->DATA.begin());
            PC_SOUND::SET_RATE(static_cast<std::uint16_t>(rate));
            VOC_PC::body::halve(*block);
            if (block->LENGTH > 0) PC_SOUND::PLAY_LEVELS(machine.speaker_and_timer(), block->DATA.data(), static_cast<std::uint16_t>(block->LENGTH));
        }
        start += block_samples;
    }
    machine.finish();
    return sound;
}

}  // namespace maker::clip
