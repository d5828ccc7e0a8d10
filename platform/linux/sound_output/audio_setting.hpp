#pragma once
// VORPA_AUDIO: where the player's sound goes.
//   unset, empty or "device"  the host's sound device, in real time
//   "none"                    nowhere, in real time
//   "file:PATH"               a sound file, as fast as it can be made
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/simulated_pc/audio_output.hpp"

namespace sound_output {

struct AudioSetting {
    enum class Where { device, none, file };
    Where where = Where::device;
    std::string path;  // for a file
};

inline constexpr const char* AUDIO_VARIABLE = "VORPA_AUDIO";
inline constexpr std::string_view AUDIO_FILE_PREFIX = "file:";

// nullopt for a value that is none of the above.
std::optional<AudioSetting> audio_setting(const char* value);

// The output for a setting; nullptr with `error` set when a file cannot be created.
// `tell_missing_device`: a device output says once on standard error that there is none.
std::unique_ptr<simulated_pc::AudioOutput> open_output(const AudioSetting& setting, bool tell_missing_device, std::string& error);

}  // namespace sound_output
