// kobalt-make show on the page: `main` takes the command line's show
// options and the folder to write into; the page has put the user's files
// into the working folder and the site's into SITE_FOLDER. It writes the
// DOS folder's files (KOBALT.EXE, KOBALT.OVR, KOBALT.DAT, KOBALT.ZIP), the
// show's site as web.zip, the title screen (TITLE.BIN) and its score line
// (SCORE.TXT: what the command line says after "kobalt-make show: ", empty
// for a screen kept cell for cell) into the folder, each by its own name;
// a refusal is the command line's line on standard error, exit code 1.
#include <iostream>
#include <string_view>
#include <vector>

#include "maker/commands.hpp"
#include "maker/show/show_parts.hpp"
#include "platform/web/maker/picture_reader.hpp"
#include "platform/web/maker/wav_reader.hpp"
#include "platform/web/maker/web_files.hpp"

namespace {

std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    maker_host::WebFiles files;
    const auto pictures = maker_host::make_picture_reader();
    const auto sounds = maker_host::make_wav_reader();
    maker::Host host{files, *pictures, *sounds, std::cerr};
    try {
        const maker::show::ShowOptions options = maker::show::parse_show_options(arguments);
        const maker::show::ShowParts parts = maker::show::read_show_parts(options, host);
        const std::vector<maker::FolderFile> dos = maker::show::dos_files(parts, host);
        for (const maker::FolderFile& file : dos) files.write_whole(options.folder + "/" + name_of(file.path), file.bytes);
        for (const maker::FolderFile& file : maker::show::web_files(parts, dos.back().bytes, host)) {
            if (file.path == "web.zip") files.write_whole(options.folder + "/web.zip", file.bytes);
        }
        files.write_whole(options.folder + "/TITLE.BIN", parts.title);
        files.write_whole(options.folder + "/SCORE.TXT", std::vector<std::uint8_t>(parts.title_score.begin(), parts.title_score.end()));
        return 0;
    } catch (const maker::Refusal& refused) {
        return maker::report_refusal("show", refused, host);
    }
}
