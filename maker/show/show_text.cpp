#include "maker/show/show_text.hpp"

#include <cstdio>

#include "launcher/show_block.hpp"
#include "maker/host.hpp"
#include "platform/text_screen/code_page_437.hpp"
#include "platform/text_screen/utf8_check.hpp"

namespace maker::show {
namespace {

std::string code_point_name(char32_t character) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

}  // namespace

std::string show_text(std::string_view utf8, std::string_view what) {
    const std::string name(what);
    std::string out;
    std::size_t sequence_start = 0;
    text_screen::Utf8Check check;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(utf8[at]);
        if (!check.in_sequence()) sequence_start = at;
        check.add(byte);
        if (check.broken()) throw Refusal(name + ": the text is not UTF-8 (at byte " + std::to_string(sequence_start + 1) + ")");
        if (check.in_sequence()) continue;
        const char32_t character = byte < 0x80 ? byte : check.value();
        const std::size_t column = out.size() + 1;
        const auto cell = text_screen::code_page_437_of(character);
        if (!cell) {
            throw Refusal(name + ": \"" + std::string(utf8.substr(sequence_start, at + 1 - sequence_start)) + "\" (" +
                          code_point_name(character) + ") at column " + std::to_string(column) + " is not in code page 437");
        }
        out += static_cast<char>(*cell);
    }
    if (check.in_sequence()) throw Refusal(name + ": the text is not UTF-8 (it ends inside a character)");
    if (out.size() > launcher::SHOW_TEXT_LIMIT) {
        throw Refusal(name + ": " + std::to_string(out.size()) + " characters, more than the " + std::to_string(launcher::SHOW_TEXT_LIMIT) +
                      " of a row");
    }
    return out;
}

}  // namespace maker::show
