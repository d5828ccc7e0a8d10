#include "platform/linux/sound_output/device_output.hpp"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "platform/linux/sound_output/quiet_stderr.hpp"

namespace sound_output {
namespace {

// Told at the first sound, after that block's description line: like the
// player's own lines, it starts with its line end.
constexpr std::string_view NO_DEVICE = "\r\nvorpa: no sound device, playing in silence";
constexpr int DEVICE_BUFFER = 512;  // samples: about 11 ms
constexpr std::uint32_t LEAD_SAMPLES = static_cast<std::uint32_t>(simulated_pc::OUTPUT_RATE_HZ * simulated_pc::REAL_TIME_LEAD.count() / 1000);
constexpr auto POLL = std::chrono::milliseconds(2);

bool is_set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Without a runtime folder (XDG_RUNTIME_DIR) no sound server of the user's
// session can be reached, yet SDL's first choice, the PulseAudio client,
// would make a runtime folder of its own (TMPDIR/pulse-*, linked from
// ~/.config/pulse) and leave it behind. Unless a server is named
// (PULSE_SERVER), SDL then tries its other drivers, in its own order; a
// choice in SDL_AUDIODRIVER still comes first, as the hint is only a default.
void leave_out_pulseaudio_without_runtime_folder() {
    if (is_set("XDG_RUNTIME_DIR") || is_set("PULSE_SERVER")) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string_view name = SDL_GetAudioDriver(i);
        // disk and dummy are tried only when named.
        if (name == "pulseaudio" || name == "disk" || name == "dummy") continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    if (!drivers.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
}

}  // namespace

void DeviceOutput::start() {
    started_ = true;
    // SDL's own SIGINT handler would keep Ctrl-C from ending the player.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    leave_out_pulseaudio_without_runtime_folder();
    bool real_device;
    {
        const QuietStderr quiet;
        real_device = open_device();
        if (!real_device) {
            // The dummy driver takes the sound at the pace of the wall clock.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            open_device();
        }
    }
    if (!real_device && tell_missing_device_) {
        [[maybe_unused]] const ssize_t n = ::write(2, NO_DEVICE.data(), NO_DEVICE.size());
    }
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

DeviceOutput::~DeviceOutput() {
    if (!audio_subsystem_) return;
    const QuietStderr quiet;
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool DeviceOutput::open_device() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(simulated_pc::OUTPUT_RATE_HZ);
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = DEVICE_BUFFER;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device takes, and
    // queued sizes stay in our own format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audio_subsystem_ = true;
    device_buffer_samples_ = have.samples;
    return true;
}

std::uint32_t DeviceOutput::queued_samples() const {
    return SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
}

void DeviceOutput::write(std::span<const std::int16_t> samples) {
    if (!started_) start();
    if (device_ == 0) {
        nowhere_.write(samples);
        return;
    }
    SDL_QueueAudio(device_, samples.data(), static_cast<std::uint32_t>(samples.size_bytes()));
    while (queued_samples() > LEAD_SAMPLES) std::this_thread::sleep_for(POLL);
}

void DeviceOutput::drain() {
    if (!started_) return;  // nothing was played
    if (device_ == 0) {
        nowhere_.drain();
        return;
    }
    while (queued_samples() > 0) std::this_thread::sleep_for(POLL);
    // The queue empties about one device buffer before that buffer is heard.
    std::this_thread::sleep_for(std::chrono::microseconds(1'000'000LL * device_buffer_samples_ / simulated_pc::OUTPUT_RATE_HZ));
}

}  // namespace sound_output
