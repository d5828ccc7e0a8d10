// Writes a voice file the player and its peers read: the standard header,
// then blocks in the order asked for, then the terminator. A sound longer
// than one block's 24-bit length goes on in continuation blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace maker::clip {

class VoiceFileWriter {
public:
    VoiceFileWriter();

    // A text block. std::invalid_argument for a text the player would
    // refuse: longer than voc::MAX_TEXT, or holding a NUL.
    VoiceFileWriter& text(std::string_view words);
    // 8-bit unsigned mono samples at a time constant: a sound block, and
    // continuation blocks for what does not fit its length field.
    VoiceFileWriter& sound(std::uint8_t time_constant, std::span<const std::uint8_t> samples);
    // The same, cut into blocks of the lengths given (a sound block, then
    // continuation blocks), which add up to the samples. std::invalid_argument
    // when they do not, or one is empty or beyond its length field.
    VoiceFileWriter& sound(std::uint8_t time_constant, std::span<const std::uint8_t> samples, std::span<const std::size_t> blocks);
    // A silence of samples_less_one + 1 samples at a time constant.
    VoiceFileWriter& silence(std::uint16_t samples_less_one, std::uint8_t time_constant);

    // The file, ended by its terminator; the writer is spent.
    std::vector<std::uint8_t> finish();

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace maker::clip
