#pragma once
// A folder of the run's own: made with mode 0700 under $TMPDIR (or /tmp when
// that is unset or empty) and removed with everything in it when this goes.
#include <filesystem>

namespace installed {

class PrivateFolder {
public:
    // Throws std::filesystem::filesystem_error when no folder can be made.
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Where the run's folder is made: $TMPDIR, else /tmp, made absolute.
std::filesystem::path temporary_area();

}  // namespace installed
