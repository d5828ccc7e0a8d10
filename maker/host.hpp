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

// One file of a folder the maker writes: its path inside the folder.
struct FolderFile {
    std::string path;  // '/' between folders
    std::vector<std::uint8_t> bytes;
    bool executable = false;
};

// Where the built programs a show is made of lie, as the home finds them.
struct BuiltPrograms {
    std::string dos_launcher;    // KOBALT.EXE
    std::string dos_player;      // VORPA.EXE, stored in a show as KOBALT.OVR
    std::string linux_launcher;  // kobalt
    std::string linux_player;    // vorpa
    std::string linux_viewer;    // kview
    std::string site;            // the web page's folder, with its kobalt.wasm
    std::string clip;            // the built-in voice clip, KOBALT.DAT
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

    // The homes that make whole shows give the four below; the others
    // refuse.
    // The paths of the files under a folder, relative to it, sorted.
    virtual std::vector<std::string> list_files(const std::string& folder);
    // The folder at `path` holding exactly `files`: built beside its name and
    // renamed into place at the end, so that nothing half-written is ever
    // there, and nothing of it when the work fails or is interrupted. An
    // existing `path` is refused unless `replace` (then replaced whole).
    virtual void write_folder(const std::string& path, std::span<const FolderFile> files, bool replace);
    // The built programs: from the folder `from` when it is given (a build
    // tree or an installed data folder), else where the home keeps them.
    virtual BuiltPrograms built_programs(const std::string& from);
    // The voice clip as the player at `player` sounds it through the `pc`
    // speaker model, as a WAV file's bytes.
    virtual std::vector<std::uint8_t> speaker_render(const std::string& player, std::span<const std::uint8_t> clip);
};

struct Host {
    Files& files;
    title::PictureReader& pictures;
    clip::SoundReader& sounds;
    // Where the commands say what they did and what they refuse (standard error).
    std::ostream& report;
};

}  // namespace maker
