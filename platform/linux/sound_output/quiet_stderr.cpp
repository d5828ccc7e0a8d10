/*
 * Swaps descriptor 2 for /dev/null and later restores it from a duplicate, which affects the whole
 * process, other threads included.
 */
#include "platform/linux/sound_output/quiet_stderr.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace sound_output {

QuietStderr::QuietStderr() : saved_(::fcntl(2, F_DUPFD_CLOEXEC, 3)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, 2);
        ::close(null);
    }
}

QuietStderr::~QuietStderr() {
    if (saved_ >= 0) {
        ::dup2(saved_, 2);
        ::close(saved_);
    }
}

}  // namespace sound_output
