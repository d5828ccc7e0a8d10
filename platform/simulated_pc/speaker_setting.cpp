/*
 * Turns a setting's text into a speaker kind, and a kind into a new model that the caller owns.
 */
#include <string_view>

#include "platform/simulated_pc/exact_line.hpp"
#include "platform/simulated_pc/small_speaker.hpp"
#include "platform/simulated_pc/speaker_model.hpp"

namespace simulated_pc {

std::optional<SpeakerKind> speaker_setting(const char* value) {
    // A string_view must not be built from a null pointer, so null becomes empty text here.
    const std::string_view text = value == nullptr ? std::string_view{} : std::string_view{value};
    if (text.empty() || text == "pc") return SpeakerKind::pc;
    if (text == "line") return SpeakerKind::line;
    return std::nullopt;
}

std::unique_ptr<SpeakerModel> make_speaker_model(SpeakerKind kind) {
    if (kind == SpeakerKind::line) return std::make_unique<ExactLine>();
    return std::make_unique<SmallSpeaker>();
}

}  // namespace simulated_pc
