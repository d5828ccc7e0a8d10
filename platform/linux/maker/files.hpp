// Whole files on Linux, for the show maker.
#pragma once

#include "maker/host.hpp"

namespace maker_host {

class LinuxFiles final : public maker::Files {
public:
    std::vector<std::uint8_t> read_whole(const std::string& path) override;
    void write_whole(const std::string& path, std::span<const std::uint8_t> bytes) override;
    void check_writable(const std::string& path) override;
    std::vector<std::string> list_files(const std::string& folder) override;
    // Ctrl-C, a hang-up or a termination while the folder is written is
    // held off until the folder beside the name is removed; then it ends
    // the program as it would have.
    void write_folder(const std::string& path, std::span<const maker::FolderFile> files, bool replace) override;
    // See built_programs.cpp for where they are looked for.
    maker::BuiltPrograms built_programs(const std::string& from) override;
    // See previews.cpp.
    std::vector<std::uint8_t> speaker_render(const std::string& player, std::span<const std::uint8_t> clip) override;
};

}  // namespace maker_host
