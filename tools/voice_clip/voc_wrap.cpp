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

namespace {

constexpr unsigned RATE_HZ = 8000;
// Rate = 1000000 / (256 - time constant): 131 gives exactly 8000 Hz.
constexpr std::uint8_t TIME_CONSTANT = 256 - 1000000 / RATE_HZ;
constexpr std::uint32_t MAX_BLOCK_LENGTH = 0xFFFFFF;
constexpr std::uint16_t FORMAT_VERSION = 0x010A;

class VoiceFile {
public:
    VoiceFile() {
        constexpr std::string_view SIGNATURE = "Creative Voice File\x1a";
        bytes_.assign(SIGNATURE.begin(), SIGNATURE.end());
        word(26);  // the first block follows the 26-byte header
        word(FORMAT_VERSION);
        word(static_cast<std::uint16_t>(~FORMAT_VERSION + 0x1234));  // check word
    }

    void text(std::string_view words) {
        if (words.size() + 1 > 20001) throw std::runtime_error("text longer than 20000 characters");
        if (words.find('\0') != std::string_view::npos) throw std::runtime_error("text holds a NUL");
        header(5, static_cast<std::uint32_t>(words.size() + 1));
        bytes_.insert(bytes_.end(), words.begin(), words.end());
        bytes_.push_back(0);
    }

    void sound(const std::vector<std::uint8_t>& samples) {
        if (samples.size() + 2 > MAX_BLOCK_LENGTH) throw std::runtime_error("sound too long for one block");
        header(1, static_cast<std::uint32_t>(samples.size() + 2));
        bytes_.push_back(TIME_CONSTANT);
        bytes_.push_back(0);  // unpacked 8-bit samples
        bytes_.insert(bytes_.end(), samples.begin(), samples.end());
    }

    void silence(double seconds) {
        const double samples = seconds * RATE_HZ + 0.5;
        if (!(samples >= 1 && samples < 65537)) throw std::runtime_error("silence must last 1/8000 s to 8.192 s");
        header(3, 3);
        word(static_cast<std::uint16_t>(static_cast<std::uint32_t>(samples) - 1));  // stored as length minus 1
        bytes_.push_back(TIME_CONSTANT);
    }

    const std::vector<std::uint8_t>& finish() {
        bytes_.push_back(0);  // terminator
        return bytes_;
    }

private:
    void word(std::uint16_t w) {
        bytes_.push_back(static_cast<std::uint8_t>(w & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    void header(std::uint8_t type, std::uint32_t length) {
        bytes_.push_back(type);
        for (int shift = 0; shift < 24; shift += 8) bytes_.push_back(static_cast<std::uint8_t>((length >> shift) & 0xFF));
    }

    std::vector<std::uint8_t> bytes_;
};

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
        VoiceFile file;
        for (int i = 2; i < argc; ++i) {
            const std::string item = argv[i];
            const std::size_t colon = item.find(':');
            const std::string kind = item.substr(0, colon);
            const std::string value = colon == std::string::npos ? "" : item.substr(colon + 1);
            if (colon == std::string::npos) throw std::runtime_error("\"" + item + "\" is not KIND:VALUE");
            if (kind == "text") {
                file.text(value);
            } else if (kind == "sound") {
                file.sound(read_all(value));
            } else if (kind == "silence") {
                std::size_t used = 0;
                const double seconds = std::stod(value, &used);
                if (used != value.size()) throw std::runtime_error("\"" + value + "\" is not a number of seconds");
                file.silence(seconds);
            } else {
                throw std::runtime_error("unknown item kind \"" + kind + "\"");
            }
        }
        const std::vector<std::uint8_t>& bytes = file.finish();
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
