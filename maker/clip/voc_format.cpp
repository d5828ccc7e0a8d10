#include "maker/clip/voc_format.hpp"

#include <algorithm>

namespace maker::clip::voc {

void put_word(std::vector<std::uint8_t>& out, std::uint16_t word) {
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    out.push_back(static_cast<std::uint8_t>(word >> 8));
}

void put_length(std::vector<std::uint8_t>& out, std::uint32_t length) {
    for (int shift = 0; shift < 24; shift += 8) out.push_back(static_cast<std::uint8_t>((length >> shift) & 0xFF));
}

void put_header(std::vector<std::uint8_t>& out, std::uint16_t first_block_offset, std::uint16_t version,
                std::uint16_t check_word) {
    out.insert(out.end(), SIGNATURE.begin(), SIGNATURE.end());
    put_word(out, first_block_offset);
    put_word(out, version);
    put_word(out, check_word);
}

void put_block_start(std::vector<std::uint8_t>& out, std::uint8_t type, std::uint32_t length) {
    out.push_back(type);
    put_length(out, length);
}

bool starts_voice_file(std::span<const std::uint8_t> head) {
    return head.size() >= SIGNATURE.size() && std::equal(SIGNATURE.begin(), SIGNATURE.end(), head.begin());
}

}  // namespace maker::clip::voc
