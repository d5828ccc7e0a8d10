#include "maker/show/site_files.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "maker/show/show_block_writer.hpp"

namespace maker::show {
namespace {

// The files of the site that another show changes.
constexpr std::array<std::string_view, 5> CHANGED = {"kobalt.wasm", "KOBALT.DAT", "TITLE.BIN", "sw.js", "dos/kobalt-dos.zip"};
// The DOS show the page offers for download, as a ZIP.
constexpr std::string_view DOS_DOWNLOAD = "dos/kobalt-dos.zip";

// The line of sw.js that names the kept files' version: 16 hexadecimal digits.
constexpr std::string_view VERSION_LEAD = "const VERSION = 'kobalt-";
constexpr std::size_t VERSION_DIGITS = 16;

// FNV-1a, 64 bits, carried on from `hash`.
std::uint64_t fingerprint(std::uint64_t hash, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001B3ull;
    return hash;
}

std::vector<std::uint8_t> with_new_version(std::vector<std::uint8_t> worker, std::uint64_t version, const std::string& path) {
    const auto lead = std::search(worker.begin(), worker.end(), VERSION_LEAD.begin(), VERSION_LEAD.end());
    if (lead == worker.end() || static_cast<std::size_t>(worker.end() - lead) < VERSION_LEAD.size() + VERSION_DIGITS)
        throw Refusal(path + ": the service worker names no version");
    char digits[VERSION_DIGITS + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(version));
    std::copy(digits, digits + VERSION_DIGITS, lead + static_cast<std::ptrdiff_t>(VERSION_LEAD.size()));
    return worker;
}

}  // namespace

std::vector<FolderFile> site_files(const std::string& site, const launcher::ShowBlockBytes& block, const title::Screen& title,
                                   std::span<const std::uint8_t> clip, std::span<const std::uint8_t> dos_zip, Host& host) {
    std::vector<FolderFile> files;
    bool has_launcher = false;
    bool has_worker = false;
    for (const std::string& name : host.files.list_files(site)) {
        // The build's own marks (.stamp) are not the site's.
        if (name.starts_with('.') || name.find("/.") != std::string::npos) continue;
        // A precompressed copy of a file this show changes would give a
        // server's visitors the built-in show: the file is sent as it is.
        if (name.ends_with(".gz") || name.ends_with(".br")) {
            const std::string_view plain = std::string_view(name).substr(0, name.size() - 3);
            if (std::find(CHANGED.begin(), CHANGED.end(), plain) != CHANGED.end()) continue;
        }
        if (name == DOS_DOWNLOAD) {
            files.push_back({name, {dos_zip.begin(), dos_zip.end()}});
            continue;
        }
        const std::string path = site + "/" + name;
        if (name == "kobalt.wasm") {
            files.push_back({name, with_show_block(host.files.read_whole(path), block, path)});
            has_launcher = true;
        } else if (name == "KOBALT.DAT") {
            files.push_back({name, {clip.begin(), clip.end()}});
        } else if (name == "TITLE.BIN") {
            files.push_back({name, {title.begin(), title.end()}});
        } else {
            files.push_back({name, host.files.read_whole(path)});
        }
    }
    if (!has_launcher) throw Refusal(site + ": no kobalt.wasm in it (not the web page's site)");
    std::uint64_t version = 0xCBF29CE484222325ull;
    for (const FolderFile& file : files) version = fingerprint(version, file.bytes);
    for (FolderFile& file : files) {
        if (file.path == "sw.js") {
            file.bytes = with_new_version(std::move(file.bytes), version, site + "/sw.js");
            has_worker = true;
        }
    }
    if (!has_worker) throw Refusal(site + ": no sw.js in it (not the web page's site)");
    return files;
}

}  // namespace maker::show
