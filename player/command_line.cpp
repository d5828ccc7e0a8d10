/*
 * Counts the parameters in the command tail and picks one out by its number. Both operations walk
 * the tail with for_each_run, whose visitor gets each run's start and the position just past its
 * end, and returns false to stop early.
 */
#include "player/command_line.hpp"

#include "platform/dos_services/program_prefix.hpp"
#include "player/conditions.hpp"

namespace COMMAND_LINE {
namespace {

using conditions::Frame;

// Each operation takes its own copy of the tail: nothing survives a call.
struct Tail {
    std::array<char, 128> chars;
    std::size_t length;

    Tail() : chars(dos_services::command_tail().chars), length(dos_services::command_tail().length) {}
    bool is_space(std::size_t i) const { return chars[i] == ' '; }
};

// Visits the runs of non-space characters in order until `visit` says stop.
template <class Visit>
void for_each_run(const Tail& tail, Visit visit) {
    std::size_t i = 0;
    while (i < tail.length) {
        if (tail.is_space(i)) {
            ++i;
            continue;
        }
        // For a tail of " AB C" the visits are (1, 3) and (4, 5).
        const std::size_t start = i;
        while (i < tail.length && !tail.is_space(i)) ++i;
        if (!visit(start, i)) return;
    }
}

}  // namespace

// chars_ is declared first, so it is zeroed before the copy, which takes at most 128 characters.
PARAMETER_TEXT::PARAMETER_TEXT(std::string_view text) : length_(text.copy(chars_.data(), chars_.size())) {}

void initialise(Here call) { const Frame frame{"COMMAND_LINE", call}; }

int PARAMETER_COUNT(Here call) {
    const Frame frame{"COMMAND_LINE.PARAMETER_COUNT", call};
    const Tail tail;
    int count = 0;
    for_each_run(tail, [&](std::size_t, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

PARAMETER_TEXT PARAMETER(int N, Here call) {
    const Frame frame{"COMMAND_LINE.PARAMETER", call};
    const Tail tail;
    int count = 0;
    PARAMETER_TEXT result;
    for_each_run(tail, [&](std::size_t start, std::size_t end) {
        // Numbers start at 1; when N is below 1 or above the count, nothing matches and the result
        // stays empty.
        if (++count != N) return true;
        result = PARAMETER_TEXT({tail.chars.data() + start, end - start});
        return false;
    });
    return result;
}

}  // namespace COMMAND_LINE
