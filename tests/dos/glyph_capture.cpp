// Takes DOSBox's glyphs and colours afresh for this test run (the DOSBox
// tests read every screenshot against them).
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tests/dos/screen_checks.hpp"

int main() {
    try {
        std::filesystem::remove(dos_tests::kept_glyph_shot());
        dos_tests::dosbox_glyphs();
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "glyph capture: %s\n", failure.what());
        return 1;
    }
}
