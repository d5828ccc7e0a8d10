#include "platform/dos_services/runtime_error.hpp"

namespace dos_services {
namespace {

// Takes four bits at a time from the top, keeping leading zeros: 0x01A4 gives 01A4.
void append_hex(std::string& text, std::uint16_t value) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) text += DIGITS[(value >> shift) & 0x0F];
}

}  // namespace

std::string runtime_error_text(const RuntimeStop& stop) {
    // Three decimal digits: DOS keeps the number in a byte.
    const unsigned number = stop.code % 1000u;
    std::string text = "Runtime error ";
    text += static_cast<char>('0' + number / 100);
    text += static_cast<char>('0' + number / 10 % 10);
    text += static_cast<char>('0' + number % 10);
    text += " at ";
    append_hex(text, stop.where.segment);
    text += ':';
    append_hex(text, stop.where.offset);
    text += '.';
    return text;
}

}  // namespace dos_services
