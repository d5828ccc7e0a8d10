// A show folder written whole: its files go into a new folder beside the
// name (.NAME.XXXXXX), which is renamed into place at the end, exchanged
// with the folder it replaces where there is one. Ctrl-C, a hang-up or a
// termination is blocked meanwhile and looked for between the files: one
// that came removes the folder beside the name, and then ends the program
// as it would have; nothing but what was there before is left.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/linux/maker/files.hpp"
#include "platform/linux/maker/held_signals.hpp"

namespace maker_host {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuse(const std::string& path, const std::string& doing, int error) {
    throw maker::Refusal(path + ": " + doing + ": " + std::strerror(error));
}

void write_file(const fs::path& at, const maker::FolderFile& file, const std::string& shown) {
    const mode_t mode = file.executable ? 0777 : 0666;  // less the user's umask
    const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) refuse(shown, "cannot write " + file.path, errno);
    std::size_t done = 0;
    while (done < file.bytes.size()) {
        const ssize_t put = ::write(fd, file.bytes.data() + done, file.bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            const int error = errno;
            ::close(fd);
            refuse(shown, "cannot write " + file.path, error);
        }
        done += static_cast<std::size_t>(put);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) refuse(shown, "cannot write " + file.path, errno);
}

int rename_exchanging(const fs::path& from, const fs::path& to, unsigned flags) {
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags));
}

constexpr unsigned RENAME_NO_REPLACE = 1;  // RENAME_NOREPLACE
constexpr unsigned RENAME_SWAP = 2;        // RENAME_EXCHANGE

}  // namespace

std::vector<std::string> LinuxFiles::list_files(const std::string& folder) {
    std::error_code error;
    std::vector<std::string> names;
    fs::recursive_directory_iterator walk(folder, error), end;
    if (error) refuse(folder, "cannot list it", error.value());
    for (; walk != end; walk.increment(error)) {
        if (error) refuse(folder, "cannot list it", error.value());
        if (walk->is_regular_file()) names.push_back(fs::relative(walk->path(), folder).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void LinuxFiles::write_folder(const std::string& path, std::span<const maker::FolderFile> files, bool replace) {
    const fs::path target = fs::path(path).lexically_normal();
    const fs::path name = target.has_filename() ? target.filename() : target.parent_path().filename();
    const fs::path where = fs::absolute(target).parent_path();
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    const bool existing = fs::exists(status);
    if (existing && !fs::is_directory(status)) throw maker::Refusal(path + ": there is a file of that name, not a show folder");
    if (existing && !replace) throw maker::Refusal(path + ": there already (--force replaces it whole)");

    HeldSignals held;
    std::string beside = (where / ("." + name.string() + ".XXXXXX")).string();
    if (::mkdtemp(beside.data()) == nullptr) refuse(path, "cannot make a folder beside it", errno);
    held.clean_up(beside);
    // A show folder is made as any folder the user makes would be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(beside.c_str(), 0777 & ~mask);

    const auto interrupted = [&] {
        if (held.interrupted()) throw maker::Refusal(path + ": interrupted; nothing was made");
    };
    for (const maker::FolderFile& file : files) {
        interrupted();
        const fs::path at = fs::path(beside) / file.path;
        fs::create_directories(at.parent_path(), error);
        if (error) refuse(path, "cannot make " + fs::path(file.path).parent_path().string(), error.value());
        write_file(at, file, path);
    }
    interrupted();
    if (!existing) {
        if (rename_exchanging(beside, target, RENAME_NO_REPLACE) != 0) refuse(path, "cannot put the show in place", errno);
        held.done();
        return;
    }
    // The old folder goes to the name beside, and is removed with it.
    if (rename_exchanging(beside, target, RENAME_SWAP) != 0) {
        if (errno != EINVAL && errno != ENOSYS) refuse(path, "cannot put the show in place", errno);
        std::string old = (where / ("." + name.string() + ".old.XXXXXX")).string();
        if (::mkdtemp(old.data()) == nullptr || ::rmdir(old.c_str()) != 0 || ::rename(target.c_str(), old.c_str()) != 0)
            refuse(path, "cannot move the old show aside", errno);
        if (::rename(beside.c_str(), target.c_str()) != 0) {
            const int failed = errno;
            ::rename(old.c_str(), target.c_str());
            refuse(path, "cannot put the show in place", failed);
        }
        held.clean_up(old);
    }
}

}  // namespace maker_host
