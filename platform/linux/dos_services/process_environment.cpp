// The program's own environment on Linux: environ.
#include "platform/dos_services/environment.hpp"

extern char** environ;

namespace dos_services {

std::string environment_value(std::string_view name) { return environment_value(name, environ); }

}  // namespace dos_services
