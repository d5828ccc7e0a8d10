// What the show maker's logic asks of its home: whole files read and
// written, pictures decoded, sounds read and resampled. Each home gives one
// Host to the commands; tests give their own.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace maker {

namespace title {
class PictureReader;  // maker/title/picture_reader.hpp
}
namespace clip {
class SoundReader;  // maker/clip/sound_reader.hpp
}

// A refusal: the one line a user reads, naming the input and the fault.
// The command prints it after "kobalt-make: " and ends with a failure code.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Files {
public:
    virtual ~Files() = default;
    // The whole file; a Refusal naming the path when it cannot be read.
    virtual std::vector<std::uint8_t> read_whole(const std::string& path) = 0;
    // The whole file written to a temporary name in the path's folder, then
    // renamed into place: a reader sees the old file or the new one, never
    // a part. A Refusal naming the path when it cannot be written; nothing
    // is left behind then.
    virtual void write_whole(const std::string& path, std::span<const std::uint8_t> bytes) = 0;
    // A Refusal naming the path when write_whole could not write it now (its
    // folder missing or not writable), so that a command that writes several
    // files can refuse before it writes the first. Nothing is left behind.
    // A home that cannot tell beforehand says nothing.
    virtual void check_writable(const std::string& path) { (void)path; }
};

struct Host {
    Files& files;
    title::PictureReader& pictures;
    clip::SoundReader& sounds;
    // Where the commands say what they did and what they refuse (standard error).
    std::ostream& report;
};

}  // namespace maker
