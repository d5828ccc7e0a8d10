#include "platform/linux/installed/private_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace installed {

std::filesystem::path temporary_area() {
    const char* tmpdir = std::getenv("TMPDIR");
    return std::filesystem::absolute(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp");
}

PrivateFolder::PrivateFolder() {
    const std::filesystem::path area = temporary_area();
    std::string pattern = (area / "kobalt-XXXXXX").string();
    // mkdtemp makes the folder with mode 0700 under a name nobody else has.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("cannot make a private folder", area,
                                                std::error_code(errno, std::generic_category()));
    }
    path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
    // The launcher may have left the player under its run name, or anything
    // else: all of it goes. A file it made read-only cannot stop this, since
    // removal asks only for the folder's own permission, which is ours.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace installed
