#include "maker/clip/voc_writer.hpp"

#include <algorithm>
#include <stdexcept>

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
    const std::size_t first = std::min<std::size_t>(samples.size(), voc::MAX_BLOCK_LENGTH - SOUND_FIELDS);
    constexpr std::size_t BLOCK_START = 4;  // type byte and length
    bytes_.reserve(bytes_.size() + samples.size() + BLOCK_START + SOUND_FIELDS +
                   (samples.size() / voc::MAX_BLOCK_LENGTH + 1) * BLOCK_START + 1);
    voc::put_block_start(bytes_, voc::SOUND, static_cast<std::uint32_t>(first + SOUND_FIELDS));
    bytes_.push_back(time_constant);
    bytes_.push_back(UNPACKED);
    bytes_.insert(bytes_.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t at = first; at < samples.size();) {
        const std::size_t part = std::min<std::size_t>(samples.size() - at, voc::MAX_BLOCK_LENGTH);
        voc::put_block_start(bytes_, voc::CONTINUATION, static_cast<std::uint32_t>(part));
        bytes_.insert(bytes_.end(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                      samples.begin() + static_cast<std::ptrdiff_t>(at + part));
        at += part;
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
