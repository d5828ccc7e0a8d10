// VOC_PC.HALVE on the worked examples (values, levels, codes, gain and
// score), the lengths at both ends, the gain thresholds, and PLAY on the
// kinds it leaves alone.
#include <gtest/gtest.h>

#include <vector>

#include "player/pc_sound.hpp"
#include "player/voc_pc.hpp"
#include "tests/player/halve_blocks.hpp"

namespace {

using VOC_DATA::BLOCK_KIND;
using VOC_DATA::PACK_KIND;
using VOC_DATA::VOICE_BLOCK;

std::unique_ptr<VOICE_BLOCK> block_of(const std::vector<std::uint8_t>& samples, std::int16_t rate = 8000,
                                      PACK_KIND pack = PACK_KIND::UNPACKED) {
    // On the heap and value-initialised: the tests on very short blocks count on zeros in DATA
    // beyond the samples. LENGTH is 16-bit signed, so at most 32767 samples can be described.
    auto block = std::make_unique<VOICE_BLOCK>();
    block->KIND = BLOCK_KIND::VOICE_DATA;
    block->LENGTH = static_cast<std::int16_t>(samples.size());
    block->RATE = rate;
    block->PACK = pack;
    std::copy(samples.begin(), samples.end(), block->DATA.begin());
    return block;
}

// Reads DATA without regard to LENGTH, so a test can also look at bytes behind the end of a
// shortened block.
std::vector<std::uint8_t> front(const VOICE_BLOCK& block, std::size_t n) {
    return {block.DATA.begin(), block.DATA.begin() + static_cast<std::ptrdiff_t>(n)};
}

TEST(Halve, FiveSamplesGiveTwoBytesOfCodes) {
    auto block = block_of({128, 136, 128, 120, 128});
    const VOC_PC::body::HALVING end = VOC_PC::body::halve(*block);
    // Values 192, 64, 64, 192: levels 12, 4, 4, 12: codes 4, 11, 11, 4.
    EXPECT_EQ(block->PACK, PACK_KIND::HALVED);
    EXPECT_EQ(block->LENGTH, 2);
    // The codes are written over the front of the samples; from the third byte on, the old samples
    // are still there.
    EXPECT_EQ(front(*block, 5), (std::vector<std::uint8_t>{0x4B, 0xB4, 128, 120, 128}));
    // Four values without a clip take one point each from the score, far from the 1600 at which
    // this rate moves the gain.
    EXPECT_EQ(end.CLIP_SCORE, -4);
    EXPECT_EQ(end.GAIN, 8);
    EXPECT_EQ(end.CARRY, 0);
}

TEST(Halve, AStepTooSteepForOneValueCarriesIntoTheNext) {
    auto block = block_of({0, 255, 255});
    const VOC_PC::body::HALVING end = VOC_PC::body::halve(*block);
    // 8 x 255 + 128 = 2168 clips to 255, carrying 1913; 128 + 1913 = 2041
    // clips again, carrying 1786. Level 15 both times: code 7.
    EXPECT_EQ(block->LENGTH, 1);
    EXPECT_EQ(block->DATA[0], 0x77);
    // Two clips at ten points each.
    EXPECT_EQ(end.CLIP_SCORE, 20);
    EXPECT_EQ(end.CARRY, 1786);
}

TEST(Halve, EqualSamplesGiveTheMiddleCodeAndClimbTheGainToThirtyTwo) {
    struct Case {
        std::size_t bytes;
        std::int16_t gain;
        std::int16_t score;
    };
    // Rate 3906: THRESHOLD 781, reached by a score falling 2 per byte after 391 bytes.
    for (const Case c : {Case{390, 8, -780}, Case{391, 9, 0}, Case{782, 10, 0}, Case{9383, 31, -780},
                         Case{9384, 32, 0}, Case{9999, 32, -448}}) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes");
        auto block = block_of(std::vector<std::uint8_t>(2 * c.bytes + 1, 77), 3906);
        const VOC_PC::body::HALVING end = VOC_PC::body::halve(*block);
        EXPECT_EQ(block->LENGTH, static_cast<std::int16_t>(c.bytes));
        EXPECT_EQ(end.GAIN, c.gain);
        EXPECT_EQ(end.CLIP_SCORE, c.score);
        const auto packed = front(*block, c.bytes);
        // Without a difference each value is 128, level (128 + 7) / 16 = 8, whose code is 0,
        // whatever the gain.
        EXPECT_EQ(std::count(packed.begin(), packed.end(), 0x00), static_cast<long>(c.bytes));
    }
}

// The first sample is only a starting point and each byte takes two differences, so n samples give
// (n - 1) / 2 bytes: 2 give none, and 20000 give 9999 with one sample left over.
TEST(Halve, LengthsUpToTwoLeaveNoByteAndTwentyThousandLeave9999) {
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(testing::Message() << "LENGTH " << n);
        auto block = block_of(std::vector<std::uint8_t>(n, 200));
        VOC_PC::HALVE(*block);
        EXPECT_EQ(block->LENGTH, 0);
        EXPECT_EQ(block->PACK, PACK_KIND::HALVED);
        // With no byte to write, the samples must stay as they were, and nothing may be written
        // behind them.
        EXPECT_EQ(front(*block, 3), (std::vector<std::uint8_t>{n > 0 ? std::uint8_t{200} : std::uint8_t{0},
                                                               n > 1 ? std::uint8_t{200} : std::uint8_t{0}, 0}));
    }
    // Sample 20000 is not used: were it, the last value would clip.
    std::vector<std::uint8_t> samples(20000, 128);
    samples.back() = 255;
    auto block = block_of(samples);
    VOC_PC::HALVE(*block);
    EXPECT_EQ(block->LENGTH, 9999);
    const auto packed = front(*block, 9999);
    EXPECT_EQ(std::count(packed.begin(), packed.end(), 0x00), 9999);
    EXPECT_EQ(block->DATA[9999], 128);  // beyond the new LENGTH: as it was
}

TEST(Halve, TheGainFirstMovesAfterAboutAFifthOfASecond) {
    struct Case {
        std::int16_t rate;
        std::int16_t threshold;
    };
    for (const Case c : {Case{3906, 781}, Case{8000, 1600}, Case{11025, 2204}, Case{22050, 4409}, Case{32767, 6552}}) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate);
        EXPECT_EQ(VOC_PC::body::threshold_for(c.rate), c.threshold);
        // Equal samples: the score falls by 2 per byte, so the gain moves at
        // the byte where it reaches -THRESHOLD.
        const std::size_t at = static_cast<std::size_t>(c.threshold + 1) / 2;
        // One byte short of the move and exactly on it; the + 1 is the starting sample that yields
        // no value of its own.
        auto before = block_of(std::vector<std::uint8_t>(2 * (at - 1) + 1, 128), c.rate);
        auto after = block_of(std::vector<std::uint8_t>(2 * at + 1, 128), c.rate);
        EXPECT_EQ(VOC_PC::body::halve(*before).GAIN, 8);
        EXPECT_EQ(VOC_PC::body::halve(*after).GAIN, 9);
    }
}

// Packed data holds codes, not samples, so taking differences of it would ruin the sound; PACK,
// LENGTH and the bytes must all stay.
TEST(Halve, BlocksThatArrivePackedAreLeftAsTheyAre) {
    for (const PACK_KIND pack : {PACK_KIND::HALVED, PACK_KIND::THIRDS, PACK_KIND::QUARTERED}) {
        auto block = block_of({0x12, 0x34, 0x56}, 8000, pack);
        VOC_PC::HALVE(*block);
        EXPECT_EQ(block->PACK, pack);
        EXPECT_EQ(block->LENGTH, 3);
        EXPECT_EQ(front(*block, 3), (std::vector<std::uint8_t>{0x12, 0x34, 0x56}));
    }
}

// HALVE's steps one by one, as written for the conversion: the reference
// for the table look-up and the short path of the player's own.
VOC_PC::body::HALVING halve_step_by_step(std::vector<std::uint8_t>& DATA, std::int16_t RATE) {
    // RATE * 819 / 4096 is about a fifth of the rate, rounded to nearest. The product reaches some
    // 26.8 million at rate 32767, so it needs int, not 16 bits.
    const int THRESHOLD = (RATE * 819 + 2048) / 4096;
    int GAIN = 8;
    int CARRY = 0;
    int CLIP_SCORE = 0;
    std::size_t J = 1;
    // For empty DATA, -1 / 2 truncates to 0 and the loop does not run.
    const int LENGTH = (static_cast<int>(DATA.size()) - 1) / 2;
    for (int I = 1; I <= LENGTH; ++I) {
        std::array<int, 2> S{};
        for (int& s : S) {
            // CARRY brings in what the previous value could not express, so a steep step is spread
            // over the following values instead of being lost.
            s = GAIN * (DATA[J] - DATA[J - 1]) + 128 + CARRY;
            if (s < 0) {
                CARRY = s;
                s = 0;
                CLIP_SCORE += 10;
            } else if (s > 255) {
                CARRY = s - 255;
                s = 255;
                CLIP_SCORE += 10;
            } else {
                CARRY = 0;
                CLIP_SCORE -= 1;
            }
            ++J;
        }
        // Judged once per byte, so both values of a pair share one gain. A clip adds 10 and a
        // clean value takes 1, so the score balances at one clip in eleven values; more clips
        // lower the gain, fewer raise it, within 4 to 32.
        if (CLIP_SCORE >= THRESHOLD) {
            if (GAIN > 4) --GAIN;
            CLIP_SCORE = 0;
        } else if (CLIP_SCORE <= -THRESHOLD) {
            if (GAIN < 32) ++GAIN;
            CLIP_SCORE = 0;
        }
        std::array<int, 2> code{};
        for (std::size_t v = 0; v < 2; ++v) {
            int q = (S[v] + 7) / 16;
            // Values from 249 up would round to a seventeenth level: (255 + 7) / 16 is 16.
            if (q == 16) q = 15;
            // The lower half counts downwards and the upper half upwards: level 0 is code 15, 7 is
            // 8, 8 is 0 and 15 is 7.
            code[v] = q <= 7 ? 15 - q : q - 8;
        }
        // Writing in place does no harm: byte I - 1 is behind every sample still to be read, the
        // next of which is at 2 * I.
        DATA[static_cast<std::size_t>(I - 1)] = static_cast<std::uint8_t>(code[0] * 16 + code[1]);
    }
    DATA.resize(static_cast<std::size_t>(LENGTH));
    return {static_cast<std::int16_t>(THRESHOLD), static_cast<std::int16_t>(GAIN), static_cast<std::int16_t>(CARRY),
            static_cast<std::int16_t>(CLIP_SCORE)};
}

TEST(Halve, EveryBlockOfTheTableGivesTheCodesAndStateOfTheStepsOneByOne) {
    for (const halve_blocks::Block& b : halve_blocks::BLOCKS) {
        SCOPED_TRACE(b.name);
        std::vector<std::uint8_t> samples(static_cast<std::size_t>(b.length));
        for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = halve_blocks::sample(b, k);
        auto block = block_of(samples, b.rate);
        const VOC_PC::body::HALVING end = VOC_PC::body::halve(*block);
        std::vector<std::uint8_t> expected = samples;
        // The reference works on its own copy and shrinks it to the packed bytes, so its size also
        // sets how much of the block is compared.
        const VOC_PC::body::HALVING expected_end = halve_step_by_step(expected, b.rate);
        EXPECT_EQ(front(*block, expected.size()), expected);
        EXPECT_EQ(end.GAIN, expected_end.GAIN);
        // Carry and score are compared as well as the bytes, because a difference there might only
        // be heard in later values.
        EXPECT_EQ(end.CARRY, expected_end.CARRY);
        EXPECT_EQ(end.CLIP_SCORE, expected_end.CLIP_SCORE);
    }
}

TEST(Halve, LevelsMapToTheInverseOfTheEnginesDutyRule) {
    // Indexed by level, from lowest to highest, with the code as the entry.
    const std::array<std::uint8_t, 16> codes{15, 14, 13, 12, 11, 10, 9, 8, 0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(VOC_PC::LEVEL_CODES, codes);
}

TEST(Play, OtherKindsReturnAtOnceWithoutTouchingTheRate) {
    // A known rate is set first, different from the 8000 in each block, so that taking over the
    // block's rate would show as a change from 54 ticks.
    PC_SOUND::SET_RATE(22050);
    for (const BLOCK_KIND kind : {BLOCK_KIND::TERMINATOR, BLOCK_KIND::VOICE_CONTINUATION, BLOCK_KIND::MARKER,
                                  BLOCK_KIND::TEXT, BLOCK_KIND::START_REPEAT, BLOCK_KIND::END_REPEAT}) {
        auto block = std::make_unique<VOICE_BLOCK>();
        block->KIND = kind;
        block->RATE = 8000;
        // No machine is bound here: anything but a return would fail.
        VOC_PC::PLAY(*block);
        EXPECT_EQ(PC_SOUND::body::state.TICKS_PER_SAMPLE, 54);
    }
}

}  // namespace
