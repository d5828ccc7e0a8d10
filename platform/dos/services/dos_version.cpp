#include "platform/dos/services/dos_version.hpp"

#include <array>

#include "platform/dos/services/int21.hpp"

namespace dos {

void require_dos_2(std::string_view message) {
    Registers r;
    r.ax = 0x3000;
    call_dos(r);
    // DOS 1 leaves AL at 0: it has no function 30h.
    if ((r.ax & 0xFF) >= 2) return;
    std::array<char, 80> text{};
    const std::size_t n = message.copy(text.data(), text.size() - 1);
    text[n] = '$';
    r = {};
    r.ax = 0x0900;
    r.dx = offset_of(text.data());
    call_dos(r);
    __asm__ volatile("int $0x20");
    __builtin_unreachable();
}

}  // namespace dos
