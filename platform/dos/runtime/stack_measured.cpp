#include <array>
#include <cstdint>

#include "platform/dos/services/int21.hpp"
#include "platform/dos/runtime/stack_paint.hpp"

extern "C" char __bss_end[];

namespace {

constexpr std::uint8_t PAINT = 0x5A;
// Left unpainted under the start-up's own frame.
constexpr std::uint16_t MARGIN = 64;

std::uint16_t stack_pointer() {
    std::uint16_t sp;
    __asm__ volatile("mov %%sp, %0" : "=r"(sp));
    return sp;
}

// Bytes between the image's end and the deepest point the stack reached.
std::uint16_t untouched() {
    const auto* p = reinterpret_cast<const volatile std::uint8_t*>(__bss_end);
    std::uint16_t n = 0;
    while (p[n] == PAINT) ++n;
    return n;
}

void append_line(const char* text, std::uint16_t length) {
    static constexpr char NAME[] = "STACK.LOG";
    dos::Registers r;
    r.ax = 0x3D01;  // open for writing
    r.dx = dos::offset_of(NAME);
    if (dos::call_dos(r)) {
        r = {};
        r.ax = 0x3C00;  // create
        r.dx = dos::offset_of(NAME);
        if (dos::call_dos(r)) return;
    }
    const std::uint16_t handle = r.ax;
    r = {};
    r.ax = 0x4202;  // to the end
    r.bx = handle;
    dos::call_dos(r);
    r = {};
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = length;
    r.dx = dos::offset_of(text);
    dos::call_dos(r);
    r = {};
    r.ax = 0x3E00;
    r.bx = handle;
    dos::call_dos(r);
}

}  // namespace

extern "C" void dos_paint_stack() {
    auto* p = reinterpret_cast<volatile std::uint8_t*>(__bss_end);
    const std::uint16_t end = static_cast<std::uint16_t>(stack_pointer() - MARGIN);
    for (std::uint16_t a = dos::offset_of(__bss_end); a < end; ++a) *p++ = PAINT;
}

namespace dos {

// "free NNNNN of NNNNN\r\n": untouched bytes of the bytes between the image and the stack's top.
void report_stack_use() {
    std::array<char, 32> line{};
    std::uint16_t at = 0;
    auto number = [&](std::uint16_t v) {
        std::array<char, 5> digits{};
        for (int i = 4; i >= 0; --i) {
            digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        for (char c : digits) line[at++] = c;
    };
    for (char c : {'f', 'r', 'e', 'e', ' '}) line[at++] = c;
    number(untouched());
    for (char c : {' ', 'o', 'f', ' '}) line[at++] = c;
    number(static_cast<std::uint16_t>(0xFFFE - dos::offset_of(__bss_end)));
    line[at++] = '\r';
    line[at++] = '\n';
    append_line(line.data(), at);
}

}  // namespace dos
