// The hand-off's files, renames and environment: the DOS services as every
// home gives them.
#include "launcher/run_player.hpp"
#include "platform/dos_services/environment.hpp"

namespace launcher {

dos_services::Answer HomeHandOff::open_file(const char* name, dos_services::Access access) { return dos_services::open_file(name, access); }

dos_services::Answer HomeHandOff::rename(const char* old_name, const char* new_name) { return dos_services::rename(old_name, new_name); }

dos_services::Answer HomeHandOff::close(dos_services::Handle handle) { return dos_services::close(handle); }

std::string HomeHandOff::environment_value(std::string_view name) { return dos_services::environment_value(name); }

}  // namespace launcher
