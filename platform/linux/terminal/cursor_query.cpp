#include "platform/linux/terminal/cursor_query.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace terminal {
namespace {

constexpr auto ANSWER_TIMEOUT = std::chrono::milliseconds(300);

// Finds ESC [ row ; column R in `input`; returns where it starts.
std::optional<std::size_t> find_answer(const std::string& input, text_screen::CursorPosition& position) {
    for (std::size_t start = input.find('\033'); start != std::string::npos; start = input.find('\033', start + 1)) {
        std::size_t i = start + 1;
        if (i >= input.size() || input[i] != '[') continue;
        int numbers[2] = {0, 0};
        bool ok = true;
        for (int n = 0; n < 2 && ok; ++n) {
            ++i;
            const std::size_t first_digit = i;
            // The bound keeps the int from overflowing: 9999 may still take a digit, 99999 may
            // not, and a further digit then fails the separator check.
            while (i < input.size() && input[i] >= '0' && input[i] <= '9' && numbers[n] < 10000) {
                numbers[n] = numbers[n] * 10 + (input[i] - '0');
                ++i;
            }
            ok = i > first_digit && i < input.size() && input[i] == (n == 0 ? ';' : 'R');
        }
        if (!ok) continue;
        // The reply names the row first: ESC[12;40R is stored as {40, 12}.
        position = {numbers[1], numbers[0]};
        return start;
    }
    return std::nullopt;
}

}  // namespace

CursorAnswer query_cursor(int fd, const termios& settings) {
    CursorAnswer answer;
    termios quiet = settings;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &quiet) != 0) return answer;
    // Keys typed ahead (readable now that lines need no Enter) stay in the
    // terminal for curses to read and decode; the answer would come behind
    // them, so the question is not asked.
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 0) > 0) {
        ::tcsetattr(fd, TCSANOW, &settings);
        return answer;
    }

    std::string input;
    constexpr char QUESTION[] = "\033[6n";
    if (::write(fd, QUESTION, sizeof QUESTION - 1) == static_cast<ssize_t>(sizeof QUESTION - 1)) {
        const auto deadline = std::chrono::steady_clock::now() + ANSWER_TIMEOUT;
        for (;;) {
            text_screen::CursorPosition at;
            if (const auto start = find_answer(input, at)) {
                answer.position = at;
                const std::size_t end = input.find('R', *start);
                answer.typed_before = input.substr(0, *start) + input.substr(end + 1);
                break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                answer.typed_before = input;
                break;
            }
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0 || (p.revents & POLLIN) == 0) {
                if (ready > 0) {
                    answer.typed_before = input;
                    break;
                }
                continue;
            }
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) input.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::tcsetattr(fd, TCSANOW, &settings);
    return answer;
}

}  // namespace terminal
