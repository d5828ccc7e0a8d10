// DOS_IO: one DOS call per operation, end of file never a failure, and the
// conditions of its mapping table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <string>

#include "player/dos_io.hpp"
#include "tests/player/raises.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::TempDir;

// Members are built in the order written: `dir` must come before `ten`, whose initialiser writes a
// file of ten bytes into it. GoogleTest makes a new fixture for each test, so `file` starts closed
// every time.
class DosIo : public testing::Test {
protected:
    TempDir dir;
    std::string ten = dir.write("TEN.BIN", "0123456789").string();
    DOS_IO::FILE_TYPE file;
};

TEST_F(DosIo, ReadsFewerBytesAtTheEndWithoutFailing) {
    DOS_IO::OPEN(file, ten);
    std::array<char, 16> buffer{};
    EXPECT_EQ(DOS_IO::READ(file, buffer.data(), 0), 0);
    EXPECT_EQ(DOS_IO::READ(file, buffer.data(), 4), 4);
    EXPECT_EQ(std::string(buffer.data(), 4), "0123");
    // Four of the ten bytes are gone, so a request for 16 gets the remaining 6, and the next one
    // gets 0 rather than a condition.
    EXPECT_EQ(DOS_IO::READ(file, buffer.data(), 16), 6);
    EXPECT_EQ(DOS_IO::READ(file, buffer.data(), 16), 0);
    EXPECT_EQ(DOS_IO::READ(file, buffer.data(), 0), 0);
    DOS_IO::CLOSE(file);
}

TEST_F(DosIo, SkipMovesForwardAlsoPastTheEnd) {
    DOS_IO::OPEN(file, ten);
    std::array<char, 4> buffer{};
    DOS_IO::SKIP(file, 0);
    EXPECT_EQ(DOS_IO::READ(file, buffer.data(), 1), 1);
    EXPECT_EQ(buffer[0], '0');
    // The position is 1 after the first read; skipping 3 brings it to 4, where the digit is '4'.
    DOS_IO::SKIP(file, 3);
    EXPECT_EQ(DOS_IO::READ(file, buffer.data(), 1), 1);
    EXPECT_EQ(buffer[0], '4');
    // From position 5 this lands far behind the ten bytes. The skip itself succeeds, and only the
    // read shows the end by returning 0.
    DOS_IO::SKIP(file, 65535);
    EXPECT_EQ(DOS_IO::READ(file, buffer.data(), 4), 0);
}

TEST_F(DosIo, WriteOfZeroIsNoCallAndAnyOtherIsRefused) {
    DOS_IO::OPEN(file, ten);
    const char byte = 'x';
    EXPECT_EQ(DOS_IO::WRITE(file, &byte, 0), 0);
    // The object is open here, so this STATUS_ERROR comes from the refused write and not from a
    // closed file. The size check below shows that nothing was added or cut.
    EXPECT_RAISES(DOS_IO::STATUS_ERROR, DOS_IO::WRITE(file, &byte, 1));
    DOS_IO::CLOSE(file);
    EXPECT_EQ(test_support::read_file(ten).size(), 10u);
}

TEST_F(DosIo, NamesOf127CharactersReachTheSystemAnd128DoNot) {
    // Pads the path to exactly 127 characters: directory, one separator, then the n's. A directory
    // of 20 characters gets 106 of them. The subtraction is unsigned, so the directory's path must
    // not be longer than 126.
    const std::string name127 = (dir.path() / std::string(127 - dir.path().string().size() - 1, 'n')).string();
    ASSERT_EQ(name127.size(), 127u);
    // The two conditions tell the cases apart: 127 characters are looked up and not found, while
    // one more breaks the length limit.
    EXPECT_RAISES(DOS_IO::NAME_ERROR, DOS_IO::OPEN(file, name127));
    EXPECT_RAISES(conditions::CONSTRAINT_ERROR, DOS_IO::OPEN(file, name127 + "n"));
    EXPECT_FALSE(DOS_IO::IS_OPEN(file));
}

TEST_F(DosIo, MissingFileAndMissingPathAreNameErrors) {
    EXPECT_RAISES(DOS_IO::NAME_ERROR, DOS_IO::OPEN(file, (dir / "NONE.BIN").string()));
    EXPECT_RAISES(DOS_IO::NAME_ERROR, DOS_IO::OPEN(file, (dir / "NODIR/NONE.BIN").string()));
    // A path below a plain file fails in the system in another way than a missing name, yet must
    // give the same condition.
    EXPECT_RAISES(DOS_IO::NAME_ERROR, DOS_IO::OPEN(file, ten + "/INSIDE"));
    EXPECT_RAISES(DOS_IO::NAME_ERROR, DOS_IO::OPEN(file, ""));
    EXPECT_FALSE(DOS_IO::IS_OPEN(file));
    // The failed opens must leave the object usable for a good one.
    DOS_IO::OPEN(file, ten);
    EXPECT_TRUE(DOS_IO::IS_OPEN(file));
    DOS_IO::CLOSE(file);
}

TEST_F(DosIo, OpenTwiceIsAUseErrorAndKeepsTheFirstFile) {
    DOS_IO::OPEN(file, ten);
    // Kept for comparison: the refused second open must neither replace the handle nor mark the
    // object closed.
    const auto handle = file.HANDLE;
    EXPECT_RAISES(DOS_IO::USE_ERROR, DOS_IO::OPEN(file, ten));
    EXPECT_TRUE(DOS_IO::IS_OPEN(file));
    EXPECT_EQ(file.HANDLE, handle);
    DOS_IO::CLOSE(file);
}

TEST_F(DosIo, OperationsOnAClosedObjectAreStatusErrors) {
    char byte = 0;
    EXPECT_FALSE(DOS_IO::IS_OPEN(file));
    EXPECT_RAISES(DOS_IO::STATUS_ERROR, DOS_IO::READ(file, &byte, 1));
    EXPECT_RAISES(DOS_IO::STATUS_ERROR, DOS_IO::WRITE(file, &byte, 1));
    EXPECT_RAISES(DOS_IO::STATUS_ERROR, DOS_IO::SKIP(file, 1));
    EXPECT_RAISES(DOS_IO::STATUS_ERROR, DOS_IO::CLOSE(file));
    DOS_IO::OPEN(file, ten);
    DOS_IO::CLOSE(file);
    EXPECT_RAISES(DOS_IO::STATUS_ERROR, DOS_IO::CLOSE(file));
}

TEST_F(DosIo, CloseOfAHandleTheSystemNoLongerKnows) {
    DOS_IO::OPEN(file, ten);
    ::close(file.HANDLE);
    // The system has already dropped the handle, so the close fails. The object must count as
    // closed all the same, or it could not be opened again.
    EXPECT_RAISES(DOS_IO::STATUS_ERROR, DOS_IO::CLOSE(file));
    EXPECT_FALSE(DOS_IO::IS_OPEN(file));
}

TEST(DosIoMapping, ErrorCodesByOperation) {
    using DOS_IO::Operation;
    struct Row {
        std::uint16_t code;
        // One expected condition per operation, in the order of `ops` below; the two must be
        // changed together.
        std::array<const conditions::Condition*, 5> expected;
    };
    const auto* M = &DOS_IO::MODE_ERROR;
    const auto* D = &DOS_IO::DOS_ERROR;
    const auto* N = &DOS_IO::NAME_ERROR;
    const auto* U = &DOS_IO::USE_ERROR;
    const auto* S = &DOS_IO::STATUS_ERROR;
    const Row rows[] = {
        {1, {M, D, M, D, D}},  {2, {N, D, D, D, D}},  {3, {N, D, D, D, D}},  {4, {U, D, D, D, D}},
        {5, {S, S, D, S, D}},  {6, {D, S, S, S, S}},  {7, {D, D, D, D, D}},  {11, {D, D, D, D, D}},
        {12, {M, D, D, D, D}}, {13, {D, D, D, D, D}}, {31, {D, D, D, D, D}},
    };
    const Operation ops[] = {Operation::open, Operation::read, Operation::skip, Operation::write, Operation::close};
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < 5; ++i) {
            // Conditions are told apart by address, so the pointers are compared. Code 5, for
            // example, is STATUS_ERROR for open, read and write, but DOS_ERROR for skip and close.
            EXPECT_EQ(&DOS_IO::condition_for(ops[i], row.code), row.expected[i]) << "code " << row.code << " op " << i;
        }
    }
}

}  // namespace
