#include "viewer/prompts.hpp"

#include "platform/screen/keyboard.hpp"

namespace viewer {
namespace {

void erase_one(screen::Console& console) {
    console.write('\b');
    console.write(' ');
    console.write('\b');
}

}  // namespace

std::string InputLine(screen::Console& console, std::size_t max_length) {
    std::string text;
    for (;;) {
        const std::uint8_t c = console.read_key();
        if (c == screen::code::ENTER) return text;
        if (c == screen::code::BACKSPACE) {
            if (!text.empty()) {
                text.pop_back();
                erase_one(console);
            }
        } else if (c != 0 && text.size() < max_length) {
            text.push_back(static_cast<char>(c));
            console.write_symbol(c);
        }
    }
}

long long ParseNumber(std::string_view text, std::size_t width) {
    text = text.substr(0, width);
    std::size_t i = 0;
    while (i < text.size() && (text[i] < '0' || text[i] > '9')) ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

long long InputNumber(screen::Console& console, long long lower, long long upper, long long fallback,
                      std::size_t width) {
    for (;;) {
        const std::string entry = InputLine(console, width);
        if (entry.empty()) return fallback;
        const long long n = ParseNumber(entry, width);
        if (n >= lower && n <= upper) return n;
        for (std::size_t i = 0; i < entry.size(); ++i) erase_one(console);
    }
}

std::string UpperCaseText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return upper;
}

}  // namespace viewer
