#include "maker/show/show_parts.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "launcher/show.hpp"
#include "launcher/title_picture.hpp"
#include "maker/show/show_block_writer.hpp"
#include "maker/show/show_inputs.hpp"
#include "maker/show/show_text.hpp"
#include "maker/show/site_files.hpp"
#include "maker/show/zip_archive.hpp"

namespace maker::show {

ShowParts read_show_parts(const ShowOptions& options, Host& host) {
    ShowParts parts;
    const std::string message = options.message ? show_text(*options.message, "--message") : std::string(launcher::MESSAGE);
    std::array<std::string, launcher::SHOW_CREDIT_COUNT> credits{std::string(launcher::FIRST_CREDIT),
                                                                 std::string(launcher::SECOND_CREDIT)};
    if (!options.credits.empty()) {
        for (std::size_t c = 0; c < credits.size(); ++c)
            credits[c] = c < options.credits.size() ? show_text(options.credits[c], "--credit") : std::string();
    }
    if (options.title) {
        TitleScreen title = title_screen_of(*options.title, host);
        parts.title = title.screen;
        parts.title_score = std::move(title.score);
    } else {
        std::copy(launcher::TITLE_PICTURE.begin(), launcher::TITLE_PICTURE.end(), parts.title.begin());
    }
    parts.programs = host.files.built_programs(options.from);
    parts.clip = options.clip ? voice_clip_of(*options.clip, host) : host.files.read_whole(parts.programs.clip);
    parts.block = launcher::make_show_block(parts.title, message, {credits[0], credits[1]});
    return parts;
}

std::vector<std::uint8_t> launcher_with_show(const ShowParts& parts, const std::string& path, Host& host) {
    return with_show_block(host.files.read_whole(path), parts.block, path);
}

std::vector<std::uint8_t> zip_of(const std::vector<FolderFile>& files, const std::string& prefix) {
    std::vector<ZipEntry> entries;
    for (const FolderFile& file : files) {
        if (file.path.starts_with(prefix)) entries.push_back({file.path.substr(prefix.size()), file.bytes, file.executable});
    }
    return stored_zip(entries);
}

std::vector<FolderFile> dos_files(const ShowParts& parts, Host& host) {
    std::vector<FolderFile> files;
    files.push_back({"dos/KOBALT.EXE", launcher_with_show(parts, parts.programs.dos_launcher, host)});
    files.push_back({"dos/KOBALT.OVR", host.files.read_whole(parts.programs.dos_player)});
    files.push_back({"dos/KOBALT.DAT", parts.clip});
    files.push_back({"dos/KOBALT.ZIP", zip_of(files, "dos/")});
    return files;
}

std::vector<FolderFile> web_files(const ShowParts& parts, std::span<const std::uint8_t> dos_zip, Host& host) {
    std::vector<FolderFile> files;
    for (FolderFile& file : site_files(parts.programs.site, parts.block, parts.title, parts.clip, dos_zip, host)) {
        file.path = "web/" + file.path;
        files.push_back(std::move(file));
    }
    files.push_back({"web.zip", zip_of(files, "web/")});
    return files;
}

}  // namespace maker::show
