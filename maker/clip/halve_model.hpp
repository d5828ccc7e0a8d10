// The player's HALVE as it runs over one chunk, one output value at a time,
// so that the preparation can try a sample and see the level it gives: the
// same gain, carry and score, with the player's own constants and tables.
// HALVE sounds the scaled difference of two neighbouring samples; the gain
// adapts within a chunk (up after about 0.2 s without clipping, down when
// more than one value in eleven clips) and starts afresh at every chunk.
#pragma once

#include <cstdint>

#include "player/pc_sound.hpp"
#include "player/voc_pc.hpp"

namespace maker::clip {

// A level, 0 to 15, for an output value 0 to 255: through the player's table.
inline int level_of_value(int value) { return PC_SOUND::duty_of(VOC_PC::VALUE_CODES[static_cast<unsigned>(value)]); }

struct HalveModel {
    int gain = VOC_PC::body::START_GAIN;
    int carry = 0;
    int score = 0;      // CLIP_SCORE
    int threshold = 0;  // from the rate
    bool second = false;  // the next value is the second of its byte
    int sample = 0;     // the sample the next difference starts from

    static HalveModel start(std::int16_t rate, int first_sample) {
        HalveModel model;
        model.threshold = VOC_PC::body::threshold_for(rate);
        model.sample = first_sample;
        return model;
    }

    // The value (0 to 255, after clipping) that `next` as the next sample gives.
    int value_for(int next) const {
        const int S = gain * (next - sample) + 128 + carry;
        return S < 0 ? 0 : S > 255 ? 255 : S;
    }

    // Takes `next` as the next sample; returns its value (0 to 255).
    int take(int next) {
        int S = gain * (next - sample) + 128 + carry;
        sample = next;
        if (S < 0) {
            carry = S;
            S = 0;
            score += VOC_PC::body::CLIP_PENALTY;
        } else if (S > 255) {
            carry = S - 255;
            S = 255;
            score += VOC_PC::body::CLIP_PENALTY;
        } else {
            carry = 0;
            --score;
        }
        if (second) {
            if (score >= threshold) {
                if (gain > VOC_PC::body::MIN_GAIN) --gain;
                score = 0;
            } else if (score <= -threshold) {
                if (gain < VOC_PC::body::MAX_GAIN) ++gain;
                score = 0;
            }
        }
        second = !second;
        return S;
    }
};

}  // namespace maker::clip
