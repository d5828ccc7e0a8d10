// The program's environment on the page: what the page set for the run
// (VORPA_SPEAKER and the like), through the module's environ.
#include "platform/dos_services/environment.hpp"

extern char** environ;

namespace dos_services {

std::string environment_value(std::string_view name) { return environment_value(name, environ); }

}  // namespace dos_services
