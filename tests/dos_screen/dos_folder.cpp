/*
 * Collects the lines of a DOS batch in memory and, in start(), joins them into RUN.BAT before
 * DOSBox opens on the folder, so a line added later does not reach that session.
 */
#include "tests/dos_screen/dos_folder.hpp"

#include <fstream>
#include <iterator>

#include "tests/dos_screen/key_wait_program.hpp"

namespace dos_screen {

DosFolder::DosFolder() { dir_.write("WAITKEY.COM", std::span(key_wait_program::CODE)); }

void DosFolder::copy_program(const std::string& name, const std::string& as) const {
    std::filesystem::copy_file(std::filesystem::path(KOBALT_DOS_BIN_DIR) / name, dir_ / as);
}

void DosFolder::run(const std::string& command, const std::string& exit_file) {
    lines_.push_back(command);
    // Counting up before use gives the first run labels from r1c, the second from r2c, so blocks
    // in one batch never share a label.
    for (const std::string& l : exit_code_into(exit_file, ++runs_)) lines_.push_back(l);
}

std::unique_ptr<DosboxWindow> DosFolder::start() {
    std::string batch;
    for (const std::string& l : lines_) batch += l + "\r\n";
    dir_.write("RUN.BAT", batch);
    return std::make_unique<DosboxWindow>(dir_.path(), std::vector<std::string>{"call RUN.BAT"});
}

std::set<std::string> DosFolder::names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) names.insert(entry.path().filename().string());
    return names;
}

int DosFolder::exit_code(const std::string& exit_file) const {
    std::ifstream in(dir_ / exit_file);
    // Stays -1 when the file is missing or still empty, as the read then fails before converting
    // anything.
    int code = -1;
    in >> code;
    return code;
}

}  // namespace dos_screen
