#pragma once
// The speaker line exactly: the mean of the sound over any sample period is
// the line's level there.
#include "platform/sound/speaker_model.hpp"

namespace sound {

class ExactLine final : public SpeakerModel {
public:
    void shape(std::span<const std::int32_t> line, std::span<std::int16_t> sound) override;
};

}  // namespace sound
