// The show maker's clip preview on Linux: the clip as the player sounds it,
// rendered by the player itself into a sound file (VORPA_AUDIO=file:,
// VORPA_SPEAKER=pc) in a private folder that is removed afterwards, also
// when an ending signal comes meanwhile.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/linux/maker/files.hpp"
#include "platform/linux/maker/held_signals.hpp"

namespace maker_host {

std::vector<std::uint8_t> LinuxFiles::speaker_render(const std::string& player, std::span<const std::uint8_t> clip) {
    HeldSignals held;
    const std::filesystem::path area = std::filesystem::temp_directory_path();
    std::string folder = (area / "kobalt-make.XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) throw maker::Refusal(area.string() + ": cannot make a folder: " + std::strerror(errno));
    held.clean_up(folder);
    const std::string clip_file = folder + "/KOBALT.DAT";
    const std::string sound_file = folder + "/preview.wav";
    write_whole(clip_file, clip);

    const pid_t child = ::fork();
    if (child < 0) throw maker::Refusal(player + ": cannot run it: " + std::strerror(errno));
    if (child == 0) {
        release_signals_in_child();
        const int quiet = ::open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            ::dup2(quiet, STDIN_FILENO);
            ::dup2(quiet, STDOUT_FILENO);
        }
        ::setenv("VORPA_AUDIO", ("file:" + sound_file).c_str(), 1);
        ::setenv("VORPA_SPEAKER", "pc", 1);
        ::execl(player.c_str(), player.c_str(), clip_file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (held.interrupted()) throw maker::Refusal("interrupted; nothing was made");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw maker::Refusal(player + ": the player could not sound the clip (its exit code " +
                             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + ")");
    return read_whole(sound_file);
}

}  // namespace maker_host
