#include "platform/web/maker/web_files.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace maker_host {
namespace {

[[noreturn]] void refuse(const std::string& path, const char* doing, int error) {
    throw maker::Refusal(path + ": " + doing + ": " + std::strerror(error));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

void list_under(const std::string& folder, const std::string& prefix, std::vector<std::string>& names) {
    const std::unique_ptr<DIR, FolderCloser> listing(::opendir(folder.c_str()));
    if (!listing) refuse(folder, "cannot list it", errno);
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        if (::stat((folder + "/" + name).c_str(), &status) != 0) refuse(folder + "/" + name, "cannot read it", errno);
        if (S_ISDIR(status.st_mode)) {
            list_under(folder + "/" + name, prefix + name + "/", names);
        } else {
            names.push_back(prefix + name);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> WebFiles::read_whole(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) refuse(path, "cannot open it", errno);
    if (S_ISDIR(status.st_mode)) refuse(path, "cannot read it", EISDIR);
    const FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) refuse(path, "cannot open it", errno);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) refuse(path, "cannot read it", EIO);
    return bytes;
}

void WebFiles::write_whole(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temporary = path + ".part";
    {
        const FileHandle file(std::fopen(temporary.c_str(), "wb"));
        if (!file) refuse(path, "cannot write it", errno);
        if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
            std::remove(temporary.c_str());
            refuse(path, "cannot write it", ENOSPC);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        refuse(path, "cannot write it", errno);
    }
}

std::vector<std::string> WebFiles::list_files(const std::string& folder) {
    std::vector<std::string> names;
    list_under(folder, "", names);
    std::sort(names.begin(), names.end());
    return names;
}

maker::BuiltPrograms WebFiles::built_programs(const std::string& from) {
    const std::string site = from.empty() ? SITE_FOLDER : from;
    const maker::BuiltPrograms programs{site + "/dos/KOBALT.EXE", site + "/dos/KOBALT.OVR", "", "", "", site, site + "/KOBALT.DAT"};
    struct stat status {};
    if (::stat(programs.dos_launcher.c_str(), &status) != 0)
        throw maker::Refusal("this site holds no DOS programs to make a show of (it was built without them: tools/dos, then tools/web)");
    return programs;
}

}  // namespace maker_host
