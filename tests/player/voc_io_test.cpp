// VOC_IO's states: at the end, closed, inside a sound block, and what a
// failed open leaves open or closed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>

#include "player/voc_io.hpp"
#include "tests/player/raises.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using test_support::TempDir;
using test_support::VocBuilder;
using VOC_DATA::BLOCK_KIND;
using VOC_DATA::PACK_KIND;
using VOC_DATA::VOICE_BLOCK;

class VocIo : public testing::Test {
protected:
    TempDir dir;
    VOC_IO::VOC_FILE file;
    VOICE_BLOCK block;

    // Writes the bytes to a file and opens it into the shared `file`. A condition raised by the
    // open passes through to the caller, which the header tests rely on.
    void open(const std::vector<std::uint8_t>& bytes) { VOC_IO::OPEN(file, dir.write("T.VOC", bytes).string()); }
};

TEST_F(VocIo, AfterTheTerminatorReadsDeliverTerminatorWithoutTheFile) {
    // The marker behind the terminator is bait: it must never be delivered.
    open(VocBuilder().terminator().marker(5).take());
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.KIND, BLOCK_KIND::TERMINATOR);
    EXPECT_TRUE(file.AT_END);
    // Pull the file away: a read that touched it would fail.
    ::close(file.DOS_FILE.HANDLE);
    // Overwrites the kind left by the first read, so the next check passes only if READ stores
    // TERMINATOR again.
    block.KIND = BLOCK_KIND::MARKER;
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.KIND, BLOCK_KIND::TERMINATOR);
    EXPECT_EQ(block.LENGTH, 0);
    // Once AT_END is set, not even the file's open flag may matter.
    file.DOS_FILE.OPENED = false;
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.KIND, BLOCK_KIND::TERMINATOR);
}

TEST_F(VocIo, ReadsOnAClosedFileAreStatusErrors) {
    open(VocBuilder().marker(5).terminator().take());
    VOC_IO::CLOSE(file);
    EXPECT_RAISES(VOC_IO::STATUS_ERROR, VOC_IO::READ(file, block));
    // The terminator was not reached, so AT_END cannot answer the read. The result must be the
    // same with READING cleared by hand.
    file.READING = false;
    EXPECT_RAISES(VOC_IO::STATUS_ERROR, VOC_IO::READ(file, block));
}

TEST_F(VocIo, AShortHeaderClosesTheFileAndABadCheckWordLeavesItOpen) {
    // Ten bytes are too few for a header.
    EXPECT_RAISES(VOC_IO::DATA_ERROR, open(std::vector<std::uint8_t>(10, 0)));
    EXPECT_FALSE(file.DOS_FILE.OPENED);
    EXPECT_RAISES(VOC_IO::DATA_ERROR, open(VocBuilder::with_header(26, 0x010A, 0x1128).take()));
    EXPECT_TRUE(file.DOS_FILE.OPENED);
    // The failed open left the DOS file open, and opening an object that is open is a USE_ERROR,
    // so it must be closed before the next try.
    DOS_IO::CLOSE(file.DOS_FILE);
    // The check word is right this time; the offset of 20 is what fails, as it lies inside the
    // 26-byte header.
    EXPECT_RAISES(conditions::CONSTRAINT_ERROR, open(VocBuilder::with_header(20, 0x010A, 0x1129).take()));
    EXPECT_TRUE(file.DOS_FILE.OPENED);
}

TEST_F(VocIo, MissingFileIsItsOwnNameError) {
    EXPECT_RAISES(VOC_IO::NAME_ERROR, VOC_IO::OPEN(file, (dir / "NONE.VOC").string()));
}

TEST_F(VocIo, ChunksOfALongBlockThenTheNextBlock) {
    std::vector<std::uint8_t> samples(45000);
    // The values repeat every 256 samples, and 20000 is no multiple of 256, so a chunk taken from
    // the wrong 20000-byte step would not compare equal.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7);
    open(VocBuilder().sound(131, 0, samples).marker(77).terminator().take());
    std::size_t offset = 0;
    for (const int expected : {20000, 20000, 5000}) {
        VOC_IO::READ(file, block);
        ASSERT_EQ(block.KIND, BLOCK_KIND::VOICE_DATA);
        EXPECT_EQ(block.LENGTH, expected);
        // Time constant 131 gives 1000000 / (256 - 131) = 8000.
        EXPECT_EQ(block.RATE, 8000);
        EXPECT_EQ(block.PACK, PACK_KIND::UNPACKED);
        EXPECT_TRUE(std::equal(block.DATA.begin(), block.DATA.begin() + expected, samples.begin() + static_cast<long>(offset)));
        // Behind the samples all must be zero. This matters in the third chunk, where 5000 samples
        // follow a chunk of 20000 in the same block.
        EXPECT_TRUE(std::all_of(block.DATA.begin() + expected, block.DATA.end(), [](auto b) { return b == 0; }));
        offset += static_cast<std::size_t>(expected);
    }
    // With nothing pending, the next read takes a new type byte and finds the marker.
    EXPECT_EQ(file.PENDING.REMAINING, 0);
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.KIND, BLOCK_KIND::MARKER);
    EXPECT_EQ(block.MARK, 77);
}

TEST_F(VocIo, ASoundBlockWithoutSamplesIsOneEmptyChunk) {
    // The first block leaves 1, 2, 3 in DATA, so the empty one has to clear them.
    open(VocBuilder().sound(131, 0, {1, 2, 3}).sound(131, 0, {}).terminator().take());
    VOC_IO::READ(file, block);
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.KIND, BLOCK_KIND::VOICE_DATA);
    EXPECT_EQ(block.LENGTH, 0);
    EXPECT_TRUE(std::all_of(block.DATA.begin(), block.DATA.end(), [](auto b) { return b == 0; }));
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.KIND, BLOCK_KIND::TERMINATOR);
}

TEST_F(VocIo, SilenceDurationsAndTextFields) {
    // The stored silence length is one less than the samples meant, and durations count 1/4096 s.
    // 7999 means 8000 samples at 8000 Hz, or 4096 units; 0 means one sample, 0.512 of a unit,
    // which is cut to 0.
    open(VocBuilder().silence(7999, 131).silence(0, 131).text("abcde").text("").start_repeat(65535).terminator().take());
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.KIND, BLOCK_KIND::SILENCE);
    EXPECT_EQ(block.DURATION, 4096);
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.DURATION, 0);
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.KIND, BLOCK_KIND::TEXT);
    EXPECT_EQ(block.LENGTH, 5);
    EXPECT_EQ(std::string(block.CHARS.data(), 5), "abcde");
    // Text is padded with blanks, not zeros, and the empty text after it must blank out "abcde".
    EXPECT_TRUE(std::all_of(block.CHARS.begin() + 5, block.CHARS.end(), [](char c) { return c == ' '; }));
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.LENGTH, 0);
    EXPECT_TRUE(std::all_of(block.CHARS.begin(), block.CHARS.end(), [](char c) { return c == ' '; }));
    VOC_IO::READ(file, block);
    EXPECT_EQ(block.KIND, BLOCK_KIND::START_REPEAT);
    EXPECT_EQ(block.COUNT, 65535);
}

}  // namespace
