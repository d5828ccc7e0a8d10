#include "maker/host.hpp"

namespace maker {

std::vector<std::string> Files::list_files(const std::string& folder) {
    throw Refusal(folder + ": this home cannot list a folder");
}

void Files::write_folder(const std::string& path, std::span<const FolderFile>, bool) {
    throw Refusal(path + ": this home cannot write a folder");
}

BuiltPrograms Files::built_programs(const std::string&) { throw Refusal("this home keeps no built programs"); }

std::vector<std::uint8_t> Files::speaker_render(const std::string& player, std::span<const std::uint8_t>) {
    throw Refusal(player + ": this home cannot run the player");
}

}  // namespace maker
