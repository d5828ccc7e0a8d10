// kobalt-make show [--title PICTURE] [--clip SOUND] [--message TEXT]
//                  [--credit TEXT]... [--from DIR] [--force] FOLDER
// A show for every home in FOLDER: dos/ (and dos/KOBALT.ZIP), linux/, web/
// and web.zip, each a copy of the built programs with the user's show in
// their show block and the user's clip beside them.
#pragma once

#include <span>
#include <string_view>

#include "maker/host.hpp"

namespace maker::show {

int show_command(std::span<const std::string_view> arguments, Host& host);

}  // namespace maker::show
