// The web page's site with another show: the built site's files, its
// launcher's module with the show block replaced, the clip and the title
// image the page reads, the DOS show it offers for download (`dos_zip`),
// the precompressed copies of those left out, and the service worker's
// version made anew so that a browser that kept an earlier show for offline
// use takes this one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "launcher/show_block.hpp"
#include "maker/host.hpp"
#include "maker/title/convert.hpp"

namespace maker::show {

std::vector<FolderFile> site_files(const std::string& site, const launcher::ShowBlockBytes& block, const title::Screen& title,
                                   std::span<const std::uint8_t> clip, std::span<const std::uint8_t> dos_zip, Host& host);

}  // namespace maker::show
