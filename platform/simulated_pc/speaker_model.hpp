#pragma once
// What the listener hears of the speaker line: a model of the speaker, fed
// the line's samples (0 while the line is low, LINE_HIGH while it is high,
// band-limited at the output rate) in order, giving as many sound samples.
// A new model is a new class; the simulation and the outputs do not change.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace simulated_pc {

class SpeakerModel {
public:
    virtual ~SpeakerModel() = default;
    // `sound` is as long as `line`; it continues the samples given before.
    virtual void shape(std::span<const std::int32_t> line, std::span<std::int16_t> sound) = 0;

protected:
    SpeakerModel() = default;
    SpeakerModel(const SpeakerModel&) = default;
    SpeakerModel& operator=(const SpeakerModel&) = default;
};

// VORPA_SPEAKER: unset, empty or "pc" a PC's small speaker; "line" the line itself.
enum class SpeakerKind { pc, line };
inline constexpr const char* SPEAKER_VARIABLE = "VORPA_SPEAKER";
// nullopt for any other value.
std::optional<SpeakerKind> speaker_setting(const char* value);
std::unique_ptr<SpeakerModel> make_speaker_model(SpeakerKind kind);

}  // namespace simulated_pc
