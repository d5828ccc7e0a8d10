// kobalt as installed: puts on the show from any folder. The launcher looks
// for its player and voice clip in the current folder and renames the
// player while the clip plays, so each run gets a private folder with its
// own copies, in which the unchanged launcher runs; the folder goes when the
// run ends, however it ends. The parameters, the messages and the way the
// launcher ended are passed through.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "platform/linux/installed/launcher_run.hpp"
#include "platform/linux/installed/private_folder.hpp"
#include "platform/linux/installed/show_files.hpp"

int main(int argc, char** argv) {
    std::optional<installed::Ending> ending;
    try {
        // Held before the folder exists, so that no signal can end this
        // program while the folder stands.
        const installed::HeldSignals signals;
        const installed::ShowFiles files = installed::locate_show_files();
        const installed::PrivateFolder folder;
        installed::copy_show_into(files, folder.path());
        ending = installed::run_launcher(signals, files.launcher, std::span<char* const>(argv + 1, argv + argc), folder.path());
    } catch (const std::filesystem::filesystem_error& failure) {
        std::fprintf(stderr, "kobalt: %s: %s\n", failure.path1().c_str(), failure.code().message().c_str());
        return 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kobalt: %s\n", failure.what());
        return 1;
    }
    installed::end_as(*ending);
}
