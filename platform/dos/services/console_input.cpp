// DOS's console gives a typed line a read and ends its input with Ctrl-Z;
// a file's short read is followed by one of nothing. So no short read is
// the end by itself.
#include "platform/dos_services/files.hpp"

namespace dos_services {

bool short_read_ends_input(Handle) { return false; }

}  // namespace dos_services
