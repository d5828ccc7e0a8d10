#include "tests/support/x_display.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {
namespace {

// The bind fails if another socket holds the name. When no socket can be made, the number counts
// as taken.
bool abstract_socket_free(int display) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(display);
    // A leading NUL: the abstract namespace.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // An abstract name is as long as this length says, without a closing NUL; passing the whole
    // structure would test a different, zero-padded name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const bool free = ::bind(s, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(s);
    return free;
}

}  // namespace

bool display_number_free(int display) {
    const std::string n = std::to_string(display);
    return !std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock") &&
           abstract_socket_free(display);
}

int free_display_number(int first, int count) {
    for (int n = first; n < first + count; ++n) {
        if (display_number_free(n)) return n;
    }
    return -1;
}

void note_server_started(const std::string& display) {
    const char* list = std::getenv("KOBALT_TEST_X_DISPLAYS");
    if (list == nullptr || *list == '\0' || display.size() < 2) return;
    // One write of a whole line, appended: servers start in many tests at once.
    const std::string line = display.substr(1) + "\n";
    const int fd = ::open(list, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

void remove_server_files(const std::string& display, int pid) {
    if (display.size() < 2 || display[0] != ':') return;
    const std::string n = display.substr(1);
    const std::filesystem::path lock = "/tmp/.X" + n + "-lock";
    int holder = pid;
    if (std::ifstream in(lock); in) in >> holder;
    if (holder != pid) return;
    std::error_code ignored;
    std::filesystem::remove("/tmp/.X11-unix/X" + n, ignored);
    std::filesystem::remove(lock, ignored);
}

}  // namespace test_support
