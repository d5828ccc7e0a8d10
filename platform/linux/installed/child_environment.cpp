/*
 * Builds the launcher's environment by copying the user's entries in order, rewriting an audio
 * entry whose file name is relative.
 */
#include "platform/linux/installed/child_environment.hpp"

#include <string_view>

#include "platform/linux/sound_output/audio_setting.hpp"

namespace installed {

std::vector<std::string> child_environment(char* const* user_environment, const std::filesystem::path& user_folder) {
    const std::string audio_entry = std::string(sound_output::AUDIO_VARIABLE) + "=" + std::string(sound_output::AUDIO_FILE_PREFIX);
    std::vector<std::string> environment;
    for (char* const* entry = user_environment; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        // The size test leaves an entry with no name after the prefix as it is.
        if (text.starts_with(audio_entry) && text.size() > audio_entry.size()) {
            const std::filesystem::path file{std::string(text.substr(audio_entry.size()))};
            if (file.is_relative() && !user_folder.empty()) {
                // With the user in /home/me, VORPA_AUDIO=file:out.wav becomes
                // VORPA_AUDIO=file:/home/me/out.wav.
                environment.push_back(audio_entry + (user_folder / file).string());
                continue;
            }
        }
        environment.emplace_back(text);
    }
    return environment;
}

}  // namespace installed
