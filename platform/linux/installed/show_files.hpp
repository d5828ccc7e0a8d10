#pragma once
// The installed show: the launcher and the two files it expects beside it,
// found relative to this program's own place, so that a prefix that has been
// moved elsewhere still works.
#include <filesystem>

namespace installed {

struct ShowFiles {
    std::filesystem::path launcher;  // the unchanged launcher program
    std::filesystem::path player;    // KOBALT.OVR
    std::filesystem::path clip;      // KOBALT.DAT
};

// From /proc/self/exe: <prefix>/bin/kobalt gives <prefix>/share/kobalt and
// the launcher in <prefix>/libexec/kobalt (or wherever the build put them).
ShowFiles locate_show_files();

// Copies the player (executable, as the launcher runs it) and the clip into
// `folder` under the names the launcher looks for. Throws
// std::filesystem::filesystem_error naming the file that failed.
void copy_show_into(const ShowFiles& files, const std::filesystem::path& folder);

}  // namespace installed
