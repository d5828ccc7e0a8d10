#include "maker/show/show_command.hpp"

#include <string>
#include <vector>

#include "maker/show/previews.hpp"
#include "maker/show/show_options.hpp"
#include "maker/show/show_parts.hpp"

namespace maker::show {
namespace {

constexpr std::string_view USAGE =
    "usage: kobalt-make show [--title PICTURE] [--clip SOUND] [--message TEXT] [--credit TEXT]... [--from DIR] [--force] "
    "FOLDER";

}  // namespace

int show_command(std::span<const std::string_view> arguments, Host& host) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        host.report << USAGE << "\n";
        return 0;
    }
    const ShowOptions options = parse_show_options(arguments);
    // Every input is read and checked before anything is written.
    const ShowParts parts = read_show_parts(options, host);

    std::vector<FolderFile> files = dos_files(parts, host);
    const std::vector<std::uint8_t> dos_zip = files.back().bytes;  // dos/KOBALT.ZIP
    const auto add = [&files](std::string path, std::vector<std::uint8_t> bytes, bool executable) {
        files.push_back({std::move(path), std::move(bytes), executable});
    };
    add("linux/kobalt", launcher_with_show(parts, parts.programs.linux_launcher, host), true);
    add("linux/KOBALT.OVR", host.files.read_whole(parts.programs.linux_player), true);
    add("linux/KOBALT.DAT", parts.clip, false);
    add("linux/kview", host.files.read_whole(parts.programs.linux_viewer), true);
    for (FolderFile& file : web_files(parts, dos_zip, host)) files.push_back(std::move(file));
    add("preview.png", title_preview(parts.title), false);
    add("preview.wav", clip_preview(parts.programs.linux_player, parts.clip, host), false);

    host.files.write_folder(options.folder, files, options.force);
    if (!parts.title_score.empty()) host.report << "kobalt-make show: " << parts.title_score << "\n";
    host.report << "kobalt-make show: made " << options.folder
                << " (dos/ and dos/KOBALT.ZIP, linux/, web/ and web.zip; look at preview.png, listen to preview.wav)\n";
    return 0;
}

}  // namespace maker::show
