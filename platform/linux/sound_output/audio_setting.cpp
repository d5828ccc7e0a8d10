/*
 * Turns the text of the audio setting into a choice, and the choice into an output object. Parsing
 * opens nothing; open_output creates the file when one is chosen, so only that choice can set the
 * error here. The device output is merely constructed and opens its device at the first sound.
 */
#include "platform/linux/sound_output/audio_setting.hpp"

#include <string_view>

#include "platform/linux/sound_output/device_output.hpp"
#include "platform/linux/sound_output/file_output.hpp"
#include "platform/linux/sound_output/paced_output.hpp"

namespace sound_output {

std::optional<AudioSetting> audio_setting(const char* value) {
    const std::string_view text = value == nullptr ? std::string_view{} : std::string_view{value};
    if (text.empty() || text == "device") return AudioSetting{AudioSetting::Where::device, {}};
    if (text == "none") return AudioSetting{AudioSetting::Where::none, {}};
    // A bare "file:" has no path and ends as nullopt, while "file:a.wav" gives the path "a.wav".
    if (text.starts_with(AUDIO_FILE_PREFIX) && text.size() > AUDIO_FILE_PREFIX.size()) {
        return AudioSetting{AudioSetting::Where::file, std::string(text.substr(AUDIO_FILE_PREFIX.size()))};
    }
    return std::nullopt;
}

std::unique_ptr<simulated_pc::AudioOutput> open_output(const AudioSetting& setting, bool tell_missing_device, std::string& error) {
    switch (setting.where) {
        case AudioSetting::Where::none:
            return std::make_unique<PacedOutput>();
        case AudioSetting::Where::file:
            return FileOutput::create(setting.path, error);
        case AudioSetting::Where::device:
            break;
    }
    return std::make_unique<DeviceOutput>(tell_missing_device);
}

}  // namespace sound_output
