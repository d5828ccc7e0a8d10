// Takes DOSBox's glyphs and colours afresh for this test run (the DOSBox
// tests read every screenshot against them).
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tests/dos_screen/dosbox_window.hpp"

int main() {
    try {
        std::filesystem::remove(dos_screen::kept_glyph_shot());
        dos_screen::dosbox_glyphs();
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "glyph capture: %s\n", failure.what());
        return 1;
    }
}
