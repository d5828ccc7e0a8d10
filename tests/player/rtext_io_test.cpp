// RTEXT_IO.KEYPRESS on what standard input can be (a pipe, a file,
// /dev/null), never taking a byte, and its conditions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "player/io_exceptions.hpp"
#include "player/rtext_io.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using RTEXT_IO::FILE_MODE;
using RTEXT_IO::FILE_TYPE;

struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

FILE_TYPE input_on(int fd) { return {static_cast<dos_services::Handle>(fd), true, FILE_MODE::IN_FILE, "STI:"}; }

const conditions::Condition* raised_by(const FILE_TYPE& file) {
    try {
        RTEXT_IO::KEYPRESS(file);
    } catch (const conditions::Raised& raised) {
        return raised.condition;
    }
    return nullptr;
}

TEST(Keypress, APipeAnswersByTheBytesWaitingAndKeepsThem) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Fd read_end(fds[0]), write_end(fds[1]);
    EXPECT_FALSE(RTEXT_IO::KEYPRESS(input_on(read_end.fd)));
    EXPECT_FALSE(RTEXT_IO::KEYPRESS(input_on(read_end.fd)));
    ASSERT_EQ(::write(write_end.fd, "k", 1), 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(RTEXT_IO::KEYPRESS(input_on(read_end.fd)));
    char c = 0;
    ASSERT_EQ(::read(read_end.fd, &c, 1), 1);
    EXPECT_EQ(c, 'k');
    // Closed by its writer with nothing left: nothing waits.
    ::close(write_end.fd);
    write_end.fd = -1;
    EXPECT_FALSE(RTEXT_IO::KEYPRESS(input_on(read_end.fd)));
}

TEST(Keypress, AFileIsReadyUntilItsPositionReachesItsEnd) {
    test_support::TempDir dir;
    Fd file(::open(dir.write("keys.txt", "ab").c_str(), O_RDONLY));
    EXPECT_TRUE(RTEXT_IO::KEYPRESS(input_on(file.fd)));
    EXPECT_EQ(::lseek(file.fd, 0, SEEK_CUR), 0);  // nothing taken
    ASSERT_EQ(::lseek(file.fd, 2, SEEK_SET), 2);
    EXPECT_FALSE(RTEXT_IO::KEYPRESS(input_on(file.fd)));
    Fd empty(::open(dir.write("empty.txt", "").c_str(), O_RDONLY));
    EXPECT_FALSE(RTEXT_IO::KEYPRESS(input_on(empty.fd)));
}

TEST(Keypress, DevNullIsAlwaysAtItsEnd) {
    Fd null(::open("/dev/null", O_RDONLY));
    EXPECT_FALSE(RTEXT_IO::KEYPRESS(input_on(null.fd)));
}

TEST(Keypress, ClosedFilesOutputFilesAndBadHandlesRaiseTheConsoleConditions) {
    FILE_TYPE closed = input_on(0);
    closed.IS_OPEN = false;
    EXPECT_EQ(raised_by(closed), &IO_EXCEPTIONS::STATUS_ERROR);
    FILE_TYPE output = input_on(1);
    output.MODE = FILE_MODE::OUT_FILE;
    EXPECT_EQ(raised_by(output), &IO_EXCEPTIONS::MODE_ERROR);
    // A handle DOS does not know (error 6): USE_ERROR.
    EXPECT_EQ(raised_by(input_on(999)), &IO_EXCEPTIONS::USE_ERROR);
}

TEST(WaitForInput, SleepsPastWhatCanBringNothingAndWakesForAByte) {
    using Clock = std::chrono::steady_clock;
    const auto waited = [](int fd, std::chrono::milliseconds span) {
        const auto start = Clock::now();
        dos_services::wait_for_input(static_cast<dos_services::Handle>(fd), start + span);
        return Clock::now() - start;
    };
    Fd null(::open("/dev/null", O_RDONLY));
    EXPECT_GE(waited(null.fd, std::chrono::milliseconds(100)), std::chrono::milliseconds(100));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Fd read_end(fds[0]), write_end(fds[1]);
    EXPECT_GE(waited(read_end.fd, std::chrono::milliseconds(100)), std::chrono::milliseconds(100));
    ASSERT_EQ(::write(write_end.fd, "k", 1), 1);
    EXPECT_LT(waited(read_end.fd, std::chrono::seconds(5)), std::chrono::seconds(1));
    // Closed and empty: a whole wait, not a spin that returns at once.
    char c;
    ASSERT_EQ(::read(read_end.fd, &c, 1), 1);
    ::close(write_end.fd);
    write_end.fd = -1;
    EXPECT_GE(waited(read_end.fd, std::chrono::milliseconds(100)), std::chrono::milliseconds(100));
}

}  // namespace
