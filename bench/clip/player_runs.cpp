#include "bench/clip/player_runs.hpp"

#include <stdexcept>
#include <string>

namespace clip_bench {
namespace {

std::filesystem::path vorpa() { return std::filesystem::path(KOBALT_BIN_DIR) / "vorpa"; }

}  // namespace

Sound play(const std::filesystem::path& voc, const char* speaker, const std::filesystem::path& wav) {
    const std::string command = "VORPA_AUDIO=file:" + wav.string() + " VORPA_SPEAKER=" + speaker + " " + quoted(vorpa()) + " " +
                                quoted(voc) + " >/dev/null 2>&1 </dev/null";
    if (!run(command)) throw std::runtime_error("vorpa failed on " + voc.string());
    return read_sound(wav);
}

void plain_recipe(const std::filesystem::path& wav, int rate_hz, const std::filesystem::path& voc) {
    if (!run("sox " + quoted(wav) + " -t voc -r " + std::to_string(rate_hz) + " -c 1 -b 8 -e unsigned-integer -D " + quoted(voc) +
             " 2>/dev/null")) {
        throw std::runtime_error("sox failed on " + wav.string());
    }
}

}  // namespace clip_bench
