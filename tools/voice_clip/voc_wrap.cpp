// voc_wrap: wraps raw 8000 Hz 8-bit unsigned samples into a voice file
// (the format the player reads), block by block in the order given.
//
//   voc_wrap OUT ITEM...
//     text:WORDS       a text block
//     sound:RAW_FILE   a sound block of the file's samples (8000 Hz, unpacked)
//     silence:SECONDS  a silence block at 8000 Hz (at most 8.192 s)
// A terminator block ends the file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "maker/clip/voc_format.hpp"
#include "maker/clip/voc_writer.hpp"

namespace {

constexpr unsigned RATE_HZ = 8000;
// Rate = 1000000 / (256 - time constant): 131 gives exactly 8000 Hz.
constexpr std::uint8_t TIME_CONSTANT = 256 - 1000000 / RATE_HZ;
static_assert(maker::clip::voc::rate_of_time_constant(TIME_CONSTANT) == RATE_HZ);
// A silence block holds its length less one in 16 bits.
constexpr double LONGEST_SILENCE_SAMPLES = 65536;

std::vector<std::uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: voc_wrap OUT text:WORDS|sound:RAW_FILE|silence:SECONDS...\n");
        return 2;
    }
    try {
        maker::clip::VoiceFileWriter file;
        for (int i = 2; i < argc; ++i) {
            const std::string item = argv[i];
            const std::size_t colon = item.find(':');
            const std::string kind = item.substr(0, colon);
            const std::string value = colon == std::string::npos ? "" : item.substr(colon + 1);
            if (colon == std::string::npos) throw std::runtime_error("\"" + item + "\" is not KIND:VALUE");
            if (kind == "text") {
                file.text(value);
            } else if (kind == "sound") {
                file.sound(TIME_CONSTANT, read_all(value));
            } else if (kind == "silence") {
                std::size_t used = 0;
                const double seconds = std::stod(value, &used);
                if (used != value.size()) throw std::runtime_error("\"" + value + "\" is not a number of seconds");
                const double samples = seconds * RATE_HZ + 0.5;
                if (!(samples >= 1 && samples < LONGEST_SILENCE_SAMPLES + 1)) {
                    throw std::runtime_error("silence must last 1/8000 s to 8.192 s");
                }
                file.silence(static_cast<std::uint16_t>(static_cast<std::uint32_t>(samples) - 1), TIME_CONSTANT);
            } else {
                throw std::runtime_error("unknown item kind \"" + kind + "\"");
            }
        }
        const std::vector<std::uint8_t> bytes = file.finish();
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();  // a short file is written only here
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "voc_wrap: %s\n", e.what());
        return 1;
    }
    return 0;
}
