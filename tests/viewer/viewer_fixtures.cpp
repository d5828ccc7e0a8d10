/*
 * Builds the texts and key scripts that the viewer's tests run on. Scripts are made one key to a
 * burst, joined with + and queued in order on a MemoryScreen, which delivers a burst when the
 * program waits for a key.
 */
#include "tests/viewer/viewer_fixtures.hpp"

namespace viewer_test {

std::string numbered_text(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "Line " + std::to_string(i) + "\r\n";
    return text;
}

Script one_by_one(const std::vector<text_screen::Key>& keys) {
    Script s;
    for (const text_screen::Key k : keys) s.push_back({k});
    return s;
}

Script typed(const std::string& text) {
    Script s;
    // key::of converts through an unsigned byte, so characters above 127 keep their code.
    for (const char c : text) s.push_back({key::of(c)});
    return s;
}

Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<text_screen::Key> operator+(std::vector<text_screen::Key> a, const std::vector<text_screen::Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void type_script(text_screen::MemoryScreen& screen, const Script& script) {
    for (const auto& burst : script) screen.type(burst);
}

}  // namespace viewer_test
