// A show's parts as every home makes them: the user's title, texts and clip
// read and checked, then the DOS folder (with its ZIP) and the web page's
// site (with its ZIP) made of the built programs with the show block
// replaced. The command line adds the Linux folder and the previews; the
// web page hands the files to its user.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "launcher/show_block.hpp"
#include "maker/host.hpp"
#include "maker/show/show_options.hpp"
#include "maker/title/convert.hpp"

namespace maker::show {

struct ShowParts {
    BuiltPrograms programs;
    title::Screen title{};
    // The converted title's score ("PATH: far SSIM ..."), empty for a
    // screen kept cell for cell or the built-in title.
    std::string title_score;
    std::vector<std::uint8_t> clip;  // the voice file, KOBALT.DAT
    launcher::ShowBlockBytes block{};
};

// Every input read and checked, before anything is written; what is left
// out is the built-in show's own part.
ShowParts read_show_parts(const ShowOptions& options, Host& host);

// dos/KOBALT.EXE, dos/KOBALT.OVR, dos/KOBALT.DAT and dos/KOBALT.ZIP (the last).
std::vector<FolderFile> dos_files(const ShowParts& parts, Host& host);

// web/... (the site with this show, offering `dos_zip` as its DOS download)
// and web.zip.
std::vector<FolderFile> web_files(const ShowParts& parts, std::span<const std::uint8_t> dos_zip, Host& host);

// The files under `prefix` as a ZIP of their own, named without the prefix.
std::vector<std::uint8_t> zip_of(const std::vector<FolderFile>& files, const std::string& prefix);

// A built launcher with the show's block in place of its own.
std::vector<std::uint8_t> launcher_with_show(const ShowParts& parts, const std::string& path, Host& host);

}  // namespace maker::show
