// DOS's console gives a typed line a read and ends its input with Ctrl-Z;
// a file's short read is followed by one of nothing. So no short read is
// the end by itself.
#include "platform/dos/files.hpp"

namespace dos {

bool short_read_ends_input(Handle) { return false; }

}  // namespace dos
