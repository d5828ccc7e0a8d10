#pragma once
// The one table that turns a host errno into a DOS error code.
#include "platform/dos_services/error_codes.hpp"

namespace dos_services {

ErrorCode error_code_of(int errno_value);

}  // namespace dos_services
