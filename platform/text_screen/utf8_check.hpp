#pragma once
// UTF-8 read a byte at a time: whether the bytes are well formed, and the
// character each complete sequence makes.
#include <cstdint>

namespace text_screen {

// Whether bytes are valid UTF-8, fed one at a time, and the character
// that the last complete sequence makes.
class Utf8Check {
public:
    void add(std::uint8_t byte);
    // Every sequence so far well formed and complete.
    bool valid() const { return !broken_ && needed_ == 0; }
    bool broken() const { return broken_; }
    bool in_sequence() const { return needed_ != 0; }
    bool multibyte() const { return multibyte_; }
    char32_t value() const { return value_; }

private:
    bool broken_ = false;
    bool multibyte_ = false;
    int needed_ = 0;  // continuation bytes still to come
    std::uint8_t low_ = 0x80;
    std::uint8_t high_ = 0xBF;
    char32_t value_ = 0;
};

}  // namespace text_screen
