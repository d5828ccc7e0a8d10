// Fuzz target: any bytes as an artist's .ans screen. The reader gives a
// screen or refuses; the screen, made safe for ANSI and written, reads back
// as itself.
#include <cstdint>

#include "maker/host.hpp"
#include "maker/title/ansi_reader.hpp"
#include "maker/title/ansi_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    maker::title::ArtistScreen read;
    try {
        read = maker::title::read_ansi({data, size}, "fuzz.ans");
    } catch (const maker::Refusal&) {
        return 0;
    }
    maker::title::make_ansi_safe(read.screen);
    const auto written = maker::title::ansi_bytes(read.screen, "fuzz");
    if (maker::title::read_ansi(written, "again.ans").screen != read.screen) __builtin_trap();
    return 0;
}
