#pragma once
// The environment the launcher runs with: the user's own, except that a
// sound file named relative to the user's folder (VORPA_AUDIO=file:NAME) is
// named by its full path. The player runs in the private folder, and a file
// it wrote there would go with the folder. An empty `user_folder` (the
// user's folder is gone) leaves the name as it is.
#include <filesystem>
#include <string>
#include <vector>

namespace installed {

std::vector<std::string> child_environment(char* const* user_environment, const std::filesystem::path& user_folder);

}  // namespace installed
