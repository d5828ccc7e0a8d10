// HALVETAB.EXE: VOC_PC.HALVE on every block of tests/player/halve_blocks.hpp,
// in the DOS build. Standard output gets, block after block, the packed
// bytes and the final GAIN, CARRY and CLIP_SCORE (16 bits each, low byte
// first), for the Linux build's bytes to be compared with.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/dos_services/standard_output.hpp"
#include "player/voc_pc.hpp"
#include "tests/player/halve_blocks.hpp"

namespace {

VOC_DATA::VOICE_BLOCK block;

void put_word(std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    const std::array<char, 2> bytes{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    dos_services::put({bytes.data(), bytes.size()});
}

}  // namespace

extern "C" int main() {
    for (const halve_blocks::Block& b : halve_blocks::BLOCKS) {
        block.KIND = VOC_DATA::BLOCK_KIND::VOICE_DATA;
        block.LENGTH = b.length;
        block.RATE = b.rate;
        block.PACK = VOC_DATA::PACK_KIND::UNPACKED;
        for (std::size_t k = 0; k < static_cast<std::size_t>(b.length); ++k) block.DATA[k] = halve_blocks::sample(b, k);
        const VOC_PC::body::HALVING end = VOC_PC::body::halve(block);
        dos_services::put({reinterpret_cast<const char*>(block.DATA.data()), static_cast<std::size_t>(block.LENGTH)});
        put_word(end.GAIN);
        put_word(end.CARRY);
        put_word(end.CLIP_SCORE);
    }
    return 0;
}
