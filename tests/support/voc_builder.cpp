#include "tests/support/voc_builder.hpp"

#include <string_view>

#include "maker/clip/voc_format.hpp"

namespace test_support {

namespace voc = maker::clip::voc;

std::uint16_t VocBuilder::check_word_for(std::uint16_t version) { return voc::check_word_for(version); }

VocBuilder::VocBuilder() { voc::put_header(bytes_); }

VocBuilder VocBuilder::with_header(std::uint16_t offset, std::uint16_t version, std::uint16_t check) {
    VocBuilder b;
    b.bytes_.clear();
    voc::put_header(b.bytes_, offset, version, check);
    return b;
}

VocBuilder& VocBuilder::raw(std::vector<std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

VocBuilder& VocBuilder::byte(std::uint8_t b) {
    bytes_.push_back(b);
    return *this;
}

VocBuilder& VocBuilder::word(std::uint16_t w) {
    voc::put_word(bytes_, w);
    return *this;
}

VocBuilder& VocBuilder::length24(std::uint32_t l) {
    voc::put_length(bytes_, l);
    return *this;
}

VocBuilder& VocBuilder::block(std::uint8_t type, std::uint32_t length_field, const std::vector<std::uint8_t>& body) {
    voc::put_block_start(bytes_, type, length_field);
    return raw(body);
}

VocBuilder& VocBuilder::sound(std::uint8_t tc, std::uint8_t pack, const std::vector<std::uint8_t>& samples) {
    // The length also counts the tc and pack bytes: three samples give 5.
    byte(1).length24(static_cast<std::uint32_t>(samples.size() + 2)).byte(tc).byte(pack);
    return raw(samples);
}

VocBuilder& VocBuilder::sound_of_length(std::uint8_t tc, std::uint8_t pack, std::uint32_t count, std::uint8_t fill) {
    byte(1).length24(count + 2).byte(tc).byte(pack);
    bytes_.insert(bytes_.end(), count, fill);
    return *this;
}

VocBuilder& VocBuilder::continuation(const std::vector<std::uint8_t>& samples) {
    return block(2, static_cast<std::uint32_t>(samples.size()), samples);
}

VocBuilder& VocBuilder::silence(std::uint16_t p, std::uint8_t tc) { return byte(3).length24(3).word(p).byte(tc); }

VocBuilder& VocBuilder::marker(std::uint16_t value) { return byte(4).length24(2).word(value); }

VocBuilder& VocBuilder::text(std::string_view t) {
    // The closing zero byte is counted: "AB" has length 3.
    byte(5).length24(static_cast<std::uint32_t>(t.size() + 1));
    bytes_.insert(bytes_.end(), t.begin(), t.end());
    return byte(0);
}

VocBuilder& VocBuilder::start_repeat(std::uint16_t count) { return byte(6).length24(2).word(count); }

VocBuilder& VocBuilder::end_repeat() { return byte(7).length24(0); }

VocBuilder& VocBuilder::terminator() { return byte(0); }

// The division drops the fraction: 11025 gives 256 - 90 = 166. The rate must not be 0.
std::uint8_t time_constant_for(unsigned rate) { return static_cast<std::uint8_t>(256 - 1000000 / rate); }

}  // namespace test_support
