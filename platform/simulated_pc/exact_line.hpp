#pragma once
// The speaker line exactly: the mean of the sound over any sample period is
// the line's level there.
#include "platform/simulated_pc/speaker_model.hpp"

namespace simulated_pc {

class ExactLine final : public SpeakerModel {
public:
    void shape(std::span<const std::int32_t> line, std::span<std::int16_t> sound) override;
};

}  // namespace simulated_pc
