// Whole files on the page, for the show maker: the module's in-memory file
// system, into which the page writes the user's files and the site's, and
// from which it takes what the maker made.
#pragma once

#include "maker/host.hpp"

namespace maker_host {

// Where the page puts the site's files (the built programs among them).
inline constexpr const char* SITE_FOLDER = "/site";

class WebFiles final : public maker::Files {
public:
    std::vector<std::uint8_t> read_whole(const std::string& path) override;
    void write_whole(const std::string& path, std::span<const std::uint8_t> bytes) override;
    std::vector<std::string> list_files(const std::string& folder) override;
    // The site's folder (SITE_FOLDER unless `from` names another): the page's
    // files, and the DOS launcher and player in its dos/ folder.
    maker::BuiltPrograms built_programs(const std::string& from) override;
};

}  // namespace maker_host
