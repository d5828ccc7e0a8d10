// Truncated and garbled voice files end vorpa in an orderly way: exit code
// 0 or the report with exit code 5, never a signal or a hang.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/player/vorpa_run.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using player_tests::run_vorpa;
using test_support::TempDir;
using test_support::VocBuilder;

// Runs vorpa on damaged variants of a voice file and asks no more than that it stops by itself
// with exit code 0 or 5. every_kind_of_block supplies the well-formed file that two of the tests
// start from, cutting it short or overwriting a few of its bytes. The third test builds files
// whose headers or block lengths promise more than the file holds. expect_orderly_end writes the
// variant, runs the player and judges the result.
std::vector<std::uint8_t> every_kind_of_block() {
    return VocBuilder()
        .text("kobalt")
        .sound(131, 0, {0x80, 0xC0, 0x40, 0x80, 0xFF, 0x00, 0x80})
        .continuation({0x10, 0x20, 0x30})
        .silence(40, 131)
        .marker(1234)
        .start_repeat(3)
        .sound(166, 1, {0x12, 0x34})
        .end_repeat()
        .terminator()
        .take();
}

// Uses EXPECT throughout, so a bad end does not stop the caller's loop; `what` tells which variant
// failed.
void expect_orderly_end(const TempDir& dir, const std::vector<std::uint8_t>& file, const std::string& what) {
    dir.write("X.VOC", file);
    const auto r = run_vorpa(dir, {"X.VOC"});
    EXPECT_FALSE(r.timed_out) << what;
    EXPECT_EQ(r.signal, 0) << what;
    EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 5) << what << " exit " << r.exit_code;
    if (r.exit_code == 5) {
        EXPECT_NE(r.out.find("** Unhandled"), std::string::npos) << what;
    }
}

TEST(VorpaHostileInput, EveryTruncationEndsInAnOrderlyWay) {
    const TempDir dir;
    const auto whole = every_kind_of_block();
    // Starts with the empty file and stops one byte short of the whole one, so the last cut loses
    // just the terminator.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        expect_orderly_end(dir, {whole.begin(), whole.begin() + static_cast<long>(n)}, "cut at " + std::to_string(n));
    }
}

TEST(VorpaHostileInput, GarbledBytesEndInAnOrderlyWay) {
    const TempDir dir;
    const auto whole = every_kind_of_block();
    // The fixed seed makes each round the same file on every run: the C++ standard fixes the
    // sequence of mt19937, and plain % avoids the distributions, whose results may differ between
    // libraries.
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        auto file = whole;
        // One to four overwrites; two may hit the same position, and a new byte may equal the old
        // one.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            // Mostly past the header, where the blocks are; sometimes the header too.
            const std::size_t at = (random() % 5 == 0) ? random() % 26 : 26 + random() % (file.size() - 26);
            file[at] = static_cast<std::uint8_t>(random());
        }
        expect_orderly_end(dir, file, "round " + std::to_string(round));
    }
}

TEST(VorpaHostileInput, HugeDeclaredLengthsInAShortFile) {
    const TempDir dir;
    // 0xFFFFFF declares 16777215 bytes. In the first file five bytes follow that length, in the
    // second and third none.
    const std::vector<std::vector<std::uint8_t>> files{
        VocBuilder().byte(1).length24(0xFFFFFF).byte(131).byte(0).raw({1, 2, 3}).take(),
        VocBuilder().sound(131, 0, {1}).byte(2).length24(0xFFFFFF).take(),
        VocBuilder().byte(5).length24(0xFFFFFF).take(),
        VocBuilder::with_header(0xFFFF, 0x010A, 0x1129).take(),
    };
    for (std::size_t i = 0; i < files.size(); ++i) expect_orderly_end(dir, files[i], "file " + std::to_string(i));
}

}  // namespace
