// The show block as the launcher checks it and the maker finds and
// replaces it, on small programs made of bytes around a block.
#include <gtest/gtest.h>

#include <algorithm>

#include "launcher/show.hpp"
#include "launcher/show_block.hpp"
#include "launcher/title_picture.hpp"
#include "maker/host.hpp"
#include "maker/show/show_block_writer.hpp"
#include "maker/show/zip_archive.hpp"

namespace {

using launcher::ShowBlockBytes;
using launcher::ShowBlockFault;

std::array<std::uint8_t, launcher::SHOW_TITLE_SIZE> patterned_title() {
    std::array<std::uint8_t, launcher::SHOW_TITLE_SIZE> title{};
    for (std::size_t i = 0; i < title.size(); ++i) title[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return title;
}

ShowBlockBytes user_block() { return launcher::make_show_block(patterned_title(), "Happy birthday, Ada!", {"Made by Sam", ""}); }

// A program: some code, the block, some more.
std::vector<std::uint8_t> program_with(const ShowBlockBytes& block) {
    std::vector<std::uint8_t> bytes(300, 0x90);
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.insert(bytes.end(), 200, 0xC3);
    return bytes;
}

TEST(ShowBlock, TheProgramsOwnIsTheBuiltInShow) {
    const launcher::ProgramShow show = launcher::read_program_show();
    ASSERT_EQ(show.fault, ShowBlockFault::none);
    EXPECT_TRUE(std::equal(show.texts.title.begin(), show.texts.title.end(), launcher::TITLE_PICTURE.begin()));
    EXPECT_EQ(show.texts.message, launcher::MESSAGE);
    EXPECT_EQ(show.texts.credits[0], launcher::FIRST_CREDIT);
    EXPECT_EQ(show.texts.credits[1], launcher::SECOND_CREDIT);
}

TEST(ShowBlock, AMadeBlockGivesItsTextsBack) {
    const ShowBlockBytes block = user_block();
    ASSERT_EQ(launcher::check_show_block(block), ShowBlockFault::none);
    const launcher::ShowTexts texts = launcher::show_texts_of(block);
    EXPECT_TRUE(std::equal(texts.title.begin(), texts.title.end(), patterned_title().begin()));
    EXPECT_EQ(texts.message, "Happy birthday, Ada!");
    EXPECT_EQ(texts.credits[0], "Made by Sam");
    EXPECT_EQ(texts.credits[1], "");
}

struct Damage {
    const char* name;
    std::size_t at;
    ShowBlockFault fault;
};

class ShowBlockDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(ShowBlockDamage, IsFoundByTheCheck) {
    ShowBlockBytes block = user_block();
    block[GetParam().at] ^= 0x40;
    EXPECT_EQ(launcher::check_show_block(block), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Each, ShowBlockDamage,
                         ::testing::Values(Damage{"mark", 5, ShowBlockFault::mark},
                                           Damage{"length", launcher::SHOW_BLOCK_LENGTH_AT, ShowBlockFault::length},
                                           Damage{"version", launcher::SHOW_BLOCK_VERSION_AT, ShowBlockFault::version},
                                           Damage{"checksum", launcher::SHOW_BLOCK_CHECKSUM_AT + 1, ShowBlockFault::checksum},
                                           Damage{"title", launcher::SHOW_BLOCK_TITLE_AT + 1234, ShowBlockFault::checksum},
                                           Damage{"message", launcher::SHOW_BLOCK_MESSAGE_AT + 3, ShowBlockFault::checksum}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowBlock, ATextLengthBeyondARowIsDamageEvenWithItsChecksumRight) {
    ShowBlockBytes block = user_block();
    block[launcher::SHOW_BLOCK_MESSAGE_AT] = 81;
    const std::span<const std::uint8_t> payload(block.data() + launcher::SHOW_BLOCK_TITLE_AT,
                                                launcher::SHOW_BLOCK_SIZE - launcher::SHOW_BLOCK_TITLE_AT);
    const std::uint32_t sum = launcher::show_block_checksum(payload);
    for (int i = 0; i < 4; ++i) block[launcher::SHOW_BLOCK_CHECKSUM_AT + i] = static_cast<std::uint8_t>(sum >> (8 * i));
    EXPECT_EQ(launcher::check_show_block(block), ShowBlockFault::text_length);
}

TEST(ShowBlockWriter, ReplacesTheBlockAndNothingElse) {
    const std::vector<std::uint8_t> built = program_with(launcher::make_show_block(launcher::TITLE_PICTURE, "x", {"y", "z"}));
    const ShowBlockBytes mine = user_block();
    const std::vector<std::uint8_t> made = maker::show::with_show_block(built, mine, "prog");
    ASSERT_EQ(made.size(), built.size());
    EXPECT_EQ(made, program_with(mine));
}

struct BadProgram {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string complaint;
};

class ShowBlockWriterRefuses : public ::testing::TestWithParam<BadProgram> {};

TEST_P(ShowBlockWriterRefuses, NamingTheProgram) {
    try {
        maker::show::with_show_block(GetParam().bytes, user_block(), "dir/KOBALT.EXE");
        FAIL() << "accepted";
    } catch (const maker::Refusal& refused) {
        EXPECT_EQ(std::string(refused.what()), "dir/KOBALT.EXE: " + GetParam().complaint);
    }
}

std::vector<std::uint8_t> twice() {
    std::vector<std::uint8_t> bytes = program_with(user_block());
    const ShowBlockBytes again = user_block();
    bytes.insert(bytes.end(), again.begin(), again.end());
    return bytes;
}

std::vector<std::uint8_t> with_length(std::uint16_t length) {
    ShowBlockBytes block = user_block();
    block[launcher::SHOW_BLOCK_LENGTH_AT] = static_cast<std::uint8_t>(length);
    block[launcher::SHOW_BLOCK_LENGTH_AT + 1] = static_cast<std::uint8_t>(length >> 8);
    return program_with(block);
}

std::vector<std::uint8_t> cut_short() {
    std::vector<std::uint8_t> bytes = program_with(user_block());
    bytes.resize(300 + 100);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Each, ShowBlockWriterRefuses,
                         ::testing::Values(BadProgram{"no_mark", std::vector<std::uint8_t>(5000, 0x90),
                                                      "no show block in it (not a launcher this maker can fill)"},
                                           BadProgram{"two_marks", twice(), "two show blocks in it (which one is the show is not known)"},
                                           BadProgram{"other_length", with_length(4000), "its show block is damaged: its length is wrong"},
                                           BadProgram{"cut_short", cut_short(), "its show block is cut short"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZipArchive, KeepsTheCrcZipReadersCheck) {
    const std::string text = "123456789";
    EXPECT_EQ(maker::show::zip_crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0xCBF43926u);
}

}  // namespace
