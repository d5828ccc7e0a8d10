#pragma once
// Builds voice files byte by byte for the tests: a header and any chain of
// blocks, well-formed or not.
#include <cstdint>
#include <string_view>
#include <vector>

namespace test_support {

class VocBuilder {
public:
    // A standard header: signature, offset 26, version 010Ah, check word 1129h.
    VocBuilder();
    // A header with the given fields (signature replaced by `signature` when not empty).
    static VocBuilder with_header(std::uint16_t first_block_offset, std::uint16_t version, std::uint16_t check_word);
    static std::uint16_t check_word_for(std::uint16_t version);

    VocBuilder& raw(std::vector<std::uint8_t> bytes);
    VocBuilder& byte(std::uint8_t b);
    VocBuilder& word(std::uint16_t w);
    VocBuilder& length24(std::uint32_t length);
    // A block: type byte, 24-bit length field and body as given.
    VocBuilder& block(std::uint8_t type, std::uint32_t length_field, const std::vector<std::uint8_t>& body);

    VocBuilder& sound(std::uint8_t time_constant, std::uint8_t pack, const std::vector<std::uint8_t>& samples);
    VocBuilder& sound_of_length(std::uint8_t time_constant, std::uint8_t pack, std::uint32_t sample_count, std::uint8_t fill);
    VocBuilder& continuation(const std::vector<std::uint8_t>& samples);
    VocBuilder& silence(std::uint16_t samples_less_one, std::uint8_t time_constant);
    VocBuilder& marker(std::uint16_t value);
    VocBuilder& text(std::string_view text);
    VocBuilder& start_repeat(std::uint16_t count);
    VocBuilder& end_repeat();
    VocBuilder& terminator();

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Time constant for a rate: 256 - 1000000 / rate.
std::uint8_t time_constant_for(unsigned rate);

}  // namespace test_support
