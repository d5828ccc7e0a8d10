#include "maker/show/show_command.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "launcher/show.hpp"
#include "launcher/show_block.hpp"
#include "launcher/title_picture.hpp"
#include "maker/show/previews.hpp"
#include "maker/show/show_block_writer.hpp"
#include "maker/show/show_inputs.hpp"
#include "maker/show/show_text.hpp"
#include "maker/show/site_files.hpp"
#include "maker/show/zip_archive.hpp"

namespace maker::show {
namespace {

struct ShowOptions {
    std::optional<std::string> title;
    std::optional<std::string> clip;
    std::optional<std::string> message;
    std::vector<std::string> credits;
    std::string from;
    bool force = false;
    std::string folder;
};

ShowOptions parse(std::span<const std::string_view> arguments) {
    ShowOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (argument == "--force") {
            options.force = true;
            continue;
        }
        if (argument.starts_with("--")) {
            std::string name(argument);
            std::optional<std::string> value;
            if (const auto equals = name.find('='); equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
            }
            if (name != "--title" && name != "--clip" && name != "--message" && name != "--credit" && name != "--from")
                throw Refusal("no option " + name + " (see kobalt-make(1))");
            if (!value) {
                if (i + 1 == arguments.size()) throw Refusal(name + ": it needs a value");
                value = std::string(arguments[++i]);
            }
            if (name == "--credit") {
                if (options.credits.size() == launcher::SHOW_CREDIT_COUNT)
                    throw Refusal("--credit: given three times; a show has two credit lines");
                options.credits.push_back(*value);
                continue;
            }
            std::optional<std::string>* slot = name == "--title"     ? &options.title
                                               : name == "--clip"    ? &options.clip
                                               : name == "--message" ? &options.message
                                                                     : nullptr;
            if (slot == nullptr) {
                options.from = *value;
            } else {
                if (*slot) throw Refusal(name + ": given twice");
                *slot = *value;
            }
            continue;
        }
        if (!options.folder.empty()) throw Refusal("one show folder, not two (" + options.folder + ", " + std::string(argument) + ")");
        options.folder = std::string(argument);
    }
    if (options.folder.empty()) throw Refusal("no show folder given (kobalt-make show [OPTION]... FOLDER)");
    return options;
}

void add(std::vector<FolderFile>& files, std::string path, std::vector<std::uint8_t> bytes, bool executable = false) {
    files.push_back({std::move(path), std::move(bytes), executable});
}

// The files under `prefix` as a ZIP of their own, named without the prefix.
std::vector<std::uint8_t> zip_of(const std::vector<FolderFile>& files, const std::string& prefix) {
    std::vector<ZipEntry> entries;
    for (const FolderFile& file : files) {
        if (file.path.starts_with(prefix)) entries.push_back({file.path.substr(prefix.size()), file.bytes, file.executable});
    }
    return stored_zip(entries);
}

constexpr std::string_view USAGE =
    "usage: kobalt-make show [--title PICTURE] [--clip SOUND] [--message TEXT] [--credit TEXT]... [--from DIR] [--force] "
    "FOLDER";

}  // namespace

int show_command(std::span<const std::string_view> arguments, Host& host) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        host.report << USAGE << "\n";
        return 0;
    }
    const ShowOptions options = parse(arguments);

    // Every input is read and checked before anything is written.
    const std::string message = options.message ? show_text(*options.message, "--message") : std::string(launcher::MESSAGE);
    std::array<std::string, launcher::SHOW_CREDIT_COUNT> credits{std::string(launcher::FIRST_CREDIT), std::string(launcher::SECOND_CREDIT)};
    if (!options.credits.empty()) {
        for (std::size_t c = 0; c < credits.size(); ++c)
            credits[c] = c < options.credits.size() ? show_text(options.credits[c], "--credit") : std::string();
    }
    title::Screen title{};
    if (options.title) {
        title = title_screen_of(*options.title, host);
    } else {
        std::copy(launcher::TITLE_PICTURE.begin(), launcher::TITLE_PICTURE.end(), title.begin());
    }
    const BuiltPrograms programs = host.files.built_programs(options.from);
    const std::vector<std::uint8_t> clip = options.clip ? voice_clip_of(*options.clip, host) : host.files.read_whole(programs.clip);

    const launcher::ShowBlockBytes block = launcher::make_show_block(title, message, {credits[0], credits[1]});
    const auto launcher_of = [&](const std::string& path) { return with_show_block(host.files.read_whole(path), block, path); };

    std::vector<FolderFile> files;
    add(files, "dos/KOBALT.EXE", launcher_of(programs.dos_launcher));
    add(files, "dos/KOBALT.OVR", host.files.read_whole(programs.dos_player));
    add(files, "dos/KOBALT.DAT", clip);
    const std::vector<std::uint8_t> dos_zip = zip_of(files, "dos/");
    add(files, "dos/KOBALT.ZIP", dos_zip);

    add(files, "linux/kobalt", launcher_of(programs.linux_launcher), true);
    add(files, "linux/KOBALT.OVR", host.files.read_whole(programs.linux_player), true);
    add(files, "linux/KOBALT.DAT", clip);
    add(files, "linux/kview", host.files.read_whole(programs.linux_viewer), true);

    for (FolderFile& file : site_files(programs.site, block, title, clip, dos_zip, host)) {
        file.path = "web/" + file.path;
        files.push_back(std::move(file));
    }
    add(files, "web.zip", zip_of(files, "web/"));
    add(files, "preview.png", title_preview(title));
    add(files, "preview.wav", clip_preview(programs.linux_player, clip, host));

    host.files.write_folder(options.folder, files, options.force);
    host.report << "kobalt-make show: made " << options.folder
                << " (dos/ and dos/KOBALT.ZIP, linux/, web/ and web.zip; look at preview.png, listen to preview.wav)\n";
    return 0;
}

}  // namespace maker::show
