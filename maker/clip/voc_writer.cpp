#include "maker/clip/voc_writer.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "maker/clip/voc_format.hpp"

namespace maker::clip {
namespace {
// The pack byte of 8-bit unsigned samples.
constexpr std::uint8_t UNPACKED = 0;
// A sound block's body starts with its time constant and pack byte.
constexpr std::uint32_t SOUND_FIELDS = 2;
}  // namespace

VoiceFileWriter::VoiceFileWriter() { voc::put_header(bytes_); }

VoiceFileWriter& VoiceFileWriter::text(std::string_view words) {
    if (words.size() > voc::MAX_TEXT) throw std::invalid_argument("a text block holds at most 20000 characters");
    if (words.find('\0') != std::string_view::npos) throw std::invalid_argument("a text block cannot hold a NUL");
    voc::put_block_start(bytes_, voc::TEXT, static_cast<std::uint32_t>(words.size() + 1));
    bytes_.insert(bytes_.end(), words.begin(), words.end());
    bytes_.push_back(0);
    return *this;
}

VoiceFileWriter& VoiceFileWriter::sound(std::uint8_t time_constant, std::span<const std::uint8_t> samples) {
    // Each block as full as its length field allows.
    std::vector<std::size_t> blocks;
    for (std::size_t at = 0, most = voc::MAX_BLOCK_LENGTH - SOUND_FIELDS; at < samples.size(); most = voc::MAX_BLOCK_LENGTH) {
        blocks.push_back(std::min(samples.size() - at, most));
        at += blocks.back();
    }
    return sound(time_constant, samples, blocks);
}

VoiceFileWriter& VoiceFileWriter::sound(std::uint8_t time_constant, std::span<const std::uint8_t> samples, std::span<const std::size_t> blocks) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::size_t most = voc::MAX_BLOCK_LENGTH - (i == 0 ? SOUND_FIELDS : 0);
        if (blocks[i] == 0 || blocks[i] > most) throw std::invalid_argument("a sound's block holds 1 to " + std::to_string(most) + " samples");
        total += blocks[i];
    }
    if (total != samples.size()) throw std::invalid_argument("a sound's blocks do not add up to its samples");
    constexpr std::size_t BLOCK_START = 4;  // type byte and length
    bytes_.reserve(bytes_.size() + samples.size() + SOUND_FIELDS + (blocks.size() + 1) * BLOCK_START + 1);
    // No samples: a sound block of none.
    voc::put_block_start(bytes_, voc::SOUND, static_cast<std::uint32_t>((blocks.empty() ? 0 : blocks[0]) + SOUND_FIELDS));
    bytes_.push_back(time_constant);
    bytes_.push_back(UNPACKED);
    std::size_t at = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) voc::put_block_start(bytes_, voc::CONTINUATION, static_cast<std::uint32_t>(blocks[i]));
        bytes_.insert(bytes_.end(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.begin() + static_cast<std::ptrdiff_t>(at + blocks[i]));
        at += blocks[i];
    }
    return *this;
}

VoiceFileWriter& VoiceFileWriter::silence(std::uint16_t samples_less_one, std::uint8_t time_constant) {
    voc::put_block_start(bytes_, voc::SILENCE, 3);
    voc::put_word(bytes_, samples_less_one);
    bytes_.push_back(time_constant);
    return *this;
}

std::vector<std::uint8_t> VoiceFileWriter::finish() {
    bytes_.push_back(voc::TERMINATOR);
    return std::move(bytes_);
}

}  // namespace maker::clip
