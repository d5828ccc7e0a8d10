// Where kobalt-make finds the built programs a show is made of, on Linux:
// in the folder --from names, else in the build tree that kobalt-make
// itself was built in (<build>/bin/kobalt-make beside <build>/CMakeCache.txt;
// its site in <build>/site, <build>/web/site or <build>/../build-web/site),
// else in the installed data folder beside it (<prefix>/bin/kobalt-make
// and <prefix>/share/kobalt). A build tree <build> holds them as the build
// makes them; an installed data folder as install.cmake lays it out.
#include <filesystem>
#include <system_error>

#include "platform/linux/maker/files.hpp"

namespace maker_host {
namespace {

namespace fs = std::filesystem;

bool is_build_tree(const fs::path& folder) { return fs::exists(folder / "CMakeCache.txt"); }

fs::path own_folder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) throw maker::Refusal("/proc/self/exe: cannot tell where kobalt-make is: " + error.message());
    return self.parent_path();
}

maker::BuiltPrograms from_build_tree(const fs::path& build) {
    const fs::path dos = build / "dos" / "bin";
    // The site of the web build itself, of a build with the web tests, or of
    // the web build beside it.
    fs::path site = build / "site";
    if (!fs::exists(site / "kobalt.wasm")) site = build / "web" / "site";
    if (!fs::exists(site / "kobalt.wasm")) site = build.parent_path() / "build-web" / "site";
    return {(dos / "KOBALT.EXE").string(),           (dos / "VORPA.EXE").string(),       (build / "bin" / "kobalt").string(),
            (build / "bin" / "vorpa").string(),      (build / "bin" / "kview").string(), site.string(),
            (build / "show" / "KOBALT.DAT").string()};
}

maker::BuiltPrograms from_data_folder(const fs::path& data) {
    const fs::path prefix = data.parent_path().parent_path();
    return {
        (data / "dos" / "KOBALT.EXE").string(), (data / "dos" / "KOBALT.OVR").string(), (prefix / "libexec" / "kobalt" / "kobalt").string(),
        (data / "KOBALT.OVR").string(),         (prefix / "bin" / "kview").string(),    (data / "site").string(),
        (data / "KOBALT.DAT").string()};
}

}  // namespace

maker::BuiltPrograms LinuxFiles::built_programs(const std::string& from) {
    if (!from.empty()) {
        const fs::path folder = fs::absolute(from);
        if (!fs::is_directory(folder)) throw maker::Refusal(from + ": --from names no folder");
        return is_build_tree(folder) ? from_build_tree(folder) : from_data_folder(folder);
    }
    const fs::path mine = own_folder();
    if (is_build_tree(mine.parent_path())) return from_build_tree(mine.parent_path());
    return from_data_folder(mine.parent_path() / "share" / "kobalt");
}

}  // namespace maker_host
