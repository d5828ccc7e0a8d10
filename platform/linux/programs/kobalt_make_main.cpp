// kobalt-make: the show maker's commands on Linux.
#include <iostream>
#include <string_view>
#include <vector>

#include "maker/commands.hpp"
#include "platform/linux/maker/files.hpp"
#include "platform/linux/maker/picture_reader.hpp"
#include "platform/linux/maker/sound_reader.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    maker_host::LinuxFiles files;
    const auto pictures = maker_host::make_picture_reader();
    const auto sounds = maker_host::make_sound_reader();
    maker::Host host{files, *pictures, *sounds, std::cerr};
    return maker::run_command(arguments, host);
}
