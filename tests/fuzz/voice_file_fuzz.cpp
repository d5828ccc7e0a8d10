// Fuzz target: any bytes as a voice file, read, described and sounded by
// the player's packages as vorpa runs them, with the sound thrown away.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "platform/dos_services/program_prefix.hpp"
#include "platform/simulated_pc/audio_output.hpp"
#include "platform/simulated_pc/audible_pc.hpp"
#include "platform/simulated_pc/speaker_model.hpp"
#include "player/start_up.hpp"

namespace {

// Sound as fast as it can be made, kept nowhere.
class Discard final : public simulated_pc::AudioOutput {
public:
    void write(std::span<const std::int16_t>) override {}
    void drain() override {}
    bool real_time() const override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The descriptions and reports go where the player's output goes under the launcher.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::close(null);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("voice", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return 0;
    }
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    const char* argv[] = {"vorpa", name.c_str()};
    dos_services::set_command_tail(dos_services::make_command_tail(2, argv));
    simulated_pc::AudiblePc audible_pc(std::make_unique<Discard>(), simulated_pc::make_speaker_model(simulated_pc::SpeakerKind::pc));
    VOC_PC::PLAYBACK_ON<simulated_pc::SpeakerAndTimer> playback(audible_pc.speaker_and_timer(), audible_pc);
    const int exit_code = player::start(playback);
    audible_pc.finish();
    // The player leaves the file to the system on a failure; so does this.
    ::close(fd);
    for (int other = fd + 1; other < fd + 8; ++other) {
        if (::fcntl(other, F_GETFD) != -1 && other > 2) ::close(other);
    }
    if (exit_code != 0 && exit_code != 5) __builtin_trap();
    return 0;
}
