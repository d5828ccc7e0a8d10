#include "launcher/show_block.hpp"

namespace launcher {
namespace {

// The block is read as memory that may have changed behind the compiler's
// back (the show maker rewrites it in the program's file): never folded
// into the built-in values it was compiled with.
std::uint8_t byte_at(std::span<const std::uint8_t, SHOW_BLOCK_SIZE> block, std::size_t at) {
    const volatile std::uint8_t* bytes = block.data();
    return bytes[at];
}

std::uint32_t word_at(std::span<const std::uint8_t, SHOW_BLOCK_SIZE> block, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(byte_at(block, at + i)) << (8 * i);
    return value;
}

std::uint32_t checksum_of(std::span<const std::uint8_t, SHOW_BLOCK_SIZE> block, std::size_t from, std::size_t to) {
    std::uint32_t hash = show_block_checksum({});
    for (std::size_t at = from; at < to; ++at) hash = (hash ^ byte_at(block, at)) * 0x01000193u;
    return hash;
}

std::string_view text_at(std::span<const std::uint8_t, SHOW_BLOCK_SIZE> block, std::size_t at) {
    const std::size_t length = byte_at(block, at);
    return {reinterpret_cast<const char*>(block.data() + at + 1), length < SHOW_TEXT_LIMIT ? length : SHOW_TEXT_LIMIT};
}

}  // namespace

ShowBlockFault check_show_block(std::span<const std::uint8_t, SHOW_BLOCK_SIZE> block) {
    if (checksum_of(block, 0, SHOW_BLOCK_MARK_SIZE) != SHOW_BLOCK_MARK_FINGERPRINT) return ShowBlockFault::mark;
    if (word_at(block, SHOW_BLOCK_LENGTH_AT, 2) != SHOW_BLOCK_SIZE) return ShowBlockFault::length;
    if (word_at(block, SHOW_BLOCK_VERSION_AT, 2) != SHOW_BLOCK_VERSION) return ShowBlockFault::version;
    if (word_at(block, SHOW_BLOCK_CHECKSUM_AT, 4) != checksum_of(block, SHOW_BLOCK_TITLE_AT, SHOW_BLOCK_SIZE))
        return ShowBlockFault::checksum;
    for (std::size_t field = 0; field <= SHOW_CREDIT_COUNT; ++field) {
        if (byte_at(block, SHOW_BLOCK_MESSAGE_AT + field * SHOW_TEXT_FIELD) > SHOW_TEXT_LIMIT) return ShowBlockFault::text_length;
    }
    return ShowBlockFault::none;
}

ShowTexts show_texts_of(std::span<const std::uint8_t, SHOW_BLOCK_SIZE> block) {
    ShowTexts texts{block.subspan<SHOW_BLOCK_TITLE_AT, SHOW_TITLE_SIZE>(), text_at(block, SHOW_BLOCK_MESSAGE_AT), {}};
    for (std::size_t c = 0; c < SHOW_CREDIT_COUNT; ++c) texts.credits[c] = text_at(block, SHOW_BLOCK_CREDIT_AT + c * SHOW_TEXT_FIELD);
    return texts;
}

ProgramShow read_program_show() {
    const auto block = program_show_block();
    return {check_show_block(block), show_texts_of(block)};
}

}  // namespace launcher
