// The built-in show: the title picture made from launcher/title_picture.txt,
// the message and the credit lines, as the program's one show block.
#include "launcher/show.hpp"
#include "launcher/show_block.hpp"

namespace launcher {
namespace {

constexpr std::array<std::uint8_t, SHOW_TITLE_SIZE> BUILT_IN_TITLE{{
#include "launcher/title_picture_bytes.inc"
}};

// One object, in the constant data, found by its mark in the program's file.
constinit const ShowBlockBytes PROGRAM_SHOW_BLOCK = make_show_block(BUILT_IN_TITLE, MESSAGE, {FIRST_CREDIT, SECOND_CREDIT});

}  // namespace

std::span<const std::uint8_t, SHOW_BLOCK_SIZE> program_show_block() { return PROGRAM_SHOW_BLOCK; }

}  // namespace launcher
