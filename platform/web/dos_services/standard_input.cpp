// Standard input on the page is its keyboard: a key waits when the page's
// queue holds one, and waiting for input is waiting for a key. Nothing is
// ever taken, so the key stays for the program that reads keys next.
#include "platform/dos_services/standard_input.hpp"

#include <algorithm>

#include "platform/web/page/page.hpp"

namespace dos_services {

Answer input_status(Handle) { return Answer::ok(kobalt_page_key_waiting() != 0 ? INPUT_READY : INPUT_NOT_READY); }

void wait_for_input(Handle, std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0 || kobalt_page_key_waiting() != 0) return;
    kobalt_page_wait_for_key(static_cast<int>(std::min<long long>(left, 1'000'000)));
}

// The page hands over every key as it comes; there is no mode to set.
KeystrokeInput::KeystrokeInput() = default;
KeystrokeInput::~KeystrokeInput() = default;
void restore_terminal_input() noexcept {}

}  // namespace dos_services
