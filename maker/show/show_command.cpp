#include "maker/show/show_command.hpp"

#include <string>
#include <vector>

#include "maker/show/previews.hpp"
#include "maker/show/show_options.hpp"
#include "maker/show/show_parts.hpp"

namespace maker::show {

int show_command(std::span<const std::string_view> arguments, Host& host) {
    const ShowOptions options = parse_show_options(arguments);
    // Every input is read and checked before anything is written.
    const ShowParts parts = read_show_parts(options, host);

    std::vector<FolderFile> files = dos_files(parts, host);
    const auto add = [&files](std::string path, std::vector<std::uint8_t> bytes, bool executable) {
        files.push_back({std::move(path), std::move(bytes), executable});
    };
    add("linux/kobalt", launcher_with_show(parts, parts.programs.linux_launcher, host), true);
    add("linux/KOBALT.OVR", host.files.read_whole(parts.programs.linux_player), true);
    add("linux/KOBALT.DAT", parts.clip, false);
    add("linux/kview", host.files.read_whole(parts.programs.linux_viewer), true);
    for (FolderFile& file : web_files(parts, host)) files.push_back(std::move(file));
    add("preview.png", title_preview(parts.title, host), false);
    add("preview.wav", clip_preview(parts.programs.linux_player, parts.clip, host), false);

    host.files.write_folder(options.folder, files, options.force);
    host.report << "kobalt-make show: made " << options.folder
                << " (dos/ and dos/KOBALT.ZIP, linux/, web/ and web.zip; look at preview.png, listen to preview.wav)\n";
    return 0;
}

}  // namespace maker::show
