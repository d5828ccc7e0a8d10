#include "platform/web/display/page_keys.hpp"

#include <array>

#include "platform/text_screen/character_key.hpp"
#include "platform/text_screen/text_keys.hpp"

namespace display {
namespace {

struct NamedKey {
    std::string_view name;
    std::uint8_t scan;
};

namespace scan = text_screen::scan;

constexpr std::array<NamedKey, 22> EXTENDED_KEYS{{
    {"F1", scan::F1}, {"F2", scan::F2}, {"F3", scan::F3}, {"F4", scan::F4}, {"F5", scan::F5}, {"F6", scan::F6},
    {"F7", scan::F7}, {"F8", scan::F8}, {"F9", scan::F9}, {"F10", scan::F10}, {"F11", scan::F11}, {"F12", scan::F12},
    {"Home", scan::HOME}, {"ArrowUp", scan::UP}, {"PageUp", scan::PAGE_UP}, {"ArrowLeft", scan::LEFT},
    {"ArrowRight", scan::RIGHT}, {"End", scan::END}, {"ArrowDown", scan::DOWN}, {"PageDown", scan::PAGE_DOWN},
    {"Insert", scan::INSERT}, {"Delete", scan::DELETE},
}};

}  // namespace

std::optional<text_screen::Key> key_of_name(std::string_view name, Modifiers modifiers) {
    if (name == "Enter") return text_screen::ordinary_key(text_screen::code::ENTER);
    if (name == "Escape") return text_screen::ordinary_key(text_screen::code::ESC);
    if (name == "Backspace") return text_screen::ordinary_key(text_screen::code::BACKSPACE);
    if (name == "Tab") return modifiers.shift ? text_screen::extended_key(scan::SHIFT_TAB) : text_screen::ordinary_key(text_screen::code::TAB);
    for (const NamedKey& k : EXTENDED_KEYS) {
        if (k.name == name) return text_screen::extended_key(k.scan);
    }
    const std::vector<text_screen::Key> typed = text_screen::keys_of_text(name);
    if (typed.size() != 1) return std::nullopt;  // a name of a key the PC lacks
    const text_screen::Key key = typed.front();
    if (modifiers.ctrl && !modifiers.alt) {
        const std::uint8_t c = key.code;
        if (c >= 'a' && c <= 'z') return text_screen::ordinary_key(static_cast<std::uint8_t>(c - 'a' + 1));
        if (c >= 'A' && c <= 'Z') return text_screen::ordinary_key(static_cast<std::uint8_t>(c - 'A' + 1));
        if (c == '2' || c == '@') return text_screen::key_of_character(0);
    }
    return key;
}

}  // namespace display
