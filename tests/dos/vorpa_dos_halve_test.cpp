// VOC_PC.HALVE in the DOS build (HALVETAB.EXE in DOSBox) against the same
// function in this build, on every block of the table: the same level codes,
// byte for byte, and the same final gain, carry and score.
#include <gtest/gtest.h>

#include <memory>

#include "player/voc_pc.hpp"
#include "tests/dos/dosbox.hpp"
#include "tests/player/halve_blocks.hpp"

namespace {

using namespace std::chrono_literals;

// What HALVETAB.EXE writes, made here.
std::string linux_output() {
    std::string out;
    auto block = std::make_unique<VOC_DATA::VOICE_BLOCK>();
    const auto word = [&](std::int16_t v) {
        out += static_cast<char>(static_cast<std::uint16_t>(v) & 0xFF);
        out += static_cast<char>(static_cast<std::uint16_t>(v) >> 8);
    };
    for (const halve_blocks::Block& b : halve_blocks::BLOCKS) {
        block->KIND = VOC_DATA::BLOCK_KIND::VOICE_DATA;
        block->LENGTH = b.length;
        block->RATE = b.rate;
        block->PACK = VOC_DATA::PACK_KIND::UNPACKED;
        for (std::size_t k = 0; k < static_cast<std::size_t>(b.length); ++k) block->DATA[k] = halve_blocks::sample(b, k);
        const VOC_PC::body::HALVING end = VOC_PC::body::halve(*block);
        out.append(reinterpret_cast<const char*>(block->DATA.data()), static_cast<std::size_t>(block->LENGTH));
        word(end.GAIN);
        word(end.CARRY);
        word(end.CLIP_SCORE);
    }
    return out;
}

TEST(DosHalve, TheLevelCodesOfATableOfBlocksAreTheLinuxBuilds) {
    dos_tests::DosDrive d;
    d.copy_program("HALVETAB.EXE");
    d.line("HALVETAB.EXE > CODES.BIN");
    dos_tests::Dosbox box(d, {.time_limit = 120s});
    ASSERT_TRUE(box.wait_for_end()) << box.log();
    const std::string dos = d.read("CODES.BIN");
    const std::string host = linux_output();
    ASSERT_EQ(dos.size(), host.size());
    // Block by block, so that a difference is named.
    std::size_t at = 0;
    for (const halve_blocks::Block& b : halve_blocks::BLOCKS) {
        const std::size_t size = static_cast<std::size_t>(b.length > 0 ? (b.length - 1) / 2 : 0) + 6;
        EXPECT_EQ(dos.substr(at, size), host.substr(at, size)) << b.name;
        at += size;
    }
}

}  // namespace
