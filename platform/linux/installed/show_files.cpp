#include "platform/linux/installed/show_files.hpp"

namespace installed {
namespace fs = std::filesystem;

ShowFiles locate_show_files() {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path data = (bin / KOBALT_DATA_FROM_BIN).lexically_normal();
    return {.launcher = (bin / KOBALT_LAUNCHER_FROM_BIN).lexically_normal(),
            .player = data / "KOBALT.OVR",
            .clip = data / "KOBALT.DAT"};
}

void copy_show_into(const ShowFiles& files, const fs::path& folder) {
    // The launcher opens the player for reading and writing and renames it;
    // the copies are the user's own, in a folder nobody else may enter.
    fs::copy_file(files.player, folder / "KOBALT.OVR");
    fs::permissions(folder / "KOBALT.OVR", fs::perms::owner_all);
    fs::copy_file(files.clip, folder / "KOBALT.DAT");
    fs::permissions(folder / "KOBALT.DAT", fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace installed
