#include "platform/text_screen/utf8_check.hpp"

namespace text_screen {

void Utf8Check::add(std::uint8_t byte) {
    if (needed_ == 0) {
        if (byte < 0x80) return;
        multibyte_ = true;
        // The ranges of the second byte rule out overlong forms, surrogates
        // and values beyond 10FFFFh.
        if (byte >= 0xC2 && byte <= 0xDF) {
            needed_ = 1;
            value_ = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            needed_ = 2;
            value_ = byte & 0x0F;
            if (byte == 0xE0) low_ = 0xA0;
            if (byte == 0xED) high_ = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            needed_ = 3;
            value_ = byte & 0x07;
            if (byte == 0xF0) low_ = 0x90;
            if (byte == 0xF4) high_ = 0x8F;
        } else {
            broken_ = true;
        }
        return;
    }
    if (byte < low_ || byte > high_) {
        broken_ = true;
        needed_ = 0;
        return;
    }
    value_ = (value_ << 6) | (byte & 0x3F);
    --needed_;
    low_ = 0x80;
    high_ = 0xBF;
}

}  // namespace text_screen
