// A file descriptor closed when it goes out of scope, for the show maker's host.
#pragma once

#include <unistd.h>

namespace maker_host {

struct Descriptor {
    int fd;
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace maker_host
