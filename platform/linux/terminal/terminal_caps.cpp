/*
 * Reads the terminfo entry that curses has current: capability fetches one string from it and
 * cursor_to fills in a position, while terminal_type_of loads an entry just for its own check and
 * frees it again.
 */
#include "platform/linux/terminal/terminal_caps.hpp"
#include "platform/linux/terminal/curses.hpp"


namespace terminal {

TerminalType terminal_type_of(int terminal_fd) {
    int error = 0;
    if (setupterm(nullptr, terminal_fd, &error) != OK) return TerminalType::unknown;
    const bool screen = !capability("cup").empty() && tigetflag(const_cast<char*>("hc")) <= 0;
    // Must come after both lookups, which read the entry freed here.
    del_curterm(cur_term);
    return screen ? TerminalType::usable : TerminalType::no_cursor;
}

std::string capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    // tigetstr answers null for an absent capability and -1 for a name that is no string
    // capability.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    std::string bytes;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = p;
            while (*close != '\0' && *close != '>') ++close;
            // "ab$<5>c" gives "abc"; an unclosed "$<" is kept as text.
            if (*close == '>') {
                p = close;
                continue;
            }
        }
        bytes.push_back(*p);
    }
    return bytes;
}

std::string cursor_to(int column, int row) {
    const std::string cup = capability("cup");
    if (cup.empty()) return {};
    // cup takes the row first and counts from 0.
    const char* bytes = tiparm(cup.c_str(), row - 1, column - 1);
    return bytes != nullptr ? bytes : "";
}

}  // namespace terminal
