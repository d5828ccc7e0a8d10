// vorpa as the Linux build runs it in real time, with a recorder in place
// of the sound device: `device_stream OUT FILE` plays FILE as vorpa does
// (VORPA_SPEAKER as there; silences waited out, not written) and stores in
// OUT what the device would have been handed, 16-bit little-endian
// samples at 48 kHz, in order.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/dos_services/program_prefix.hpp"
#include "platform/simulated_pc/audible_pc.hpp"
#include "platform/simulated_pc/speaker_model.hpp"
#include "player/start_up.hpp"

namespace {

// A device that hears everything at once: the player keeps real time
// (silences wait on the clock), and the samples are kept as handed.
class Recorder final : public simulated_pc::AudioOutput {
public:
    explicit Recorder(std::vector<std::int16_t>& samples) : samples_(samples) {}
    void write(std::span<const std::int16_t> samples) override { samples_.insert(samples_.end(), samples.begin(), samples.end()); }
    void drain() override {}
    bool real_time() const override { return true; }

private:
    std::vector<std::int16_t>& samples_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: device_stream OUT [vorpa's parameters]\n", stderr);
        return 2;
    }
    const std::optional<simulated_pc::SpeakerKind> speaker = simulated_pc::speaker_setting(std::getenv(simulated_pc::SPEAKER_VARIABLE));
    if (!speaker) return 2;
    dos_services::set_command_tail(dos_services::make_command_tail(argc - 1, argv + 1));
    std::vector<std::int16_t> samples;
    int exit_code = 0;
    {
        simulated_pc::AudiblePc audible_pc(std::make_unique<Recorder>(samples), simulated_pc::make_speaker_model(*speaker));
        VOC_PC::PLAYBACK_ON<simulated_pc::SpeakerAndTimer> playback(audible_pc.speaker_and_timer(), audible_pc);
        exit_code = player::start(playback);
        audible_pc.finish();
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) return 2;
    for (const std::int16_t s : samples) {
        const auto u = static_cast<std::uint16_t>(s);
        std::fputc(u & 0xFF, out);
        std::fputc(u >> 8, out);
    }
    return std::fclose(out) == 0 ? exit_code : 2;
}
