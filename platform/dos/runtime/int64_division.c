// 64-bit division for the compiler's calls. The installed libgcc holds these
// as 32-bit protected-mode code, which cannot run in real mode; these are
// compiled with the program's own flags. Shift and subtract, or one 32-bit
// division where both fit: the player divides 64-bit values only to print
// numbers.
#include <stdint.h>

static uint64_t divide(uint64_t n, uint64_t d, uint64_t* remainder) {
    // Both within 32 bits, as every number the player prints is: the 386
    // divides them in one instruction.
    if ((n >> 32) == 0 && (d >> 32) == 0) {
        *remainder = (uint32_t)n % (uint32_t)d;
        return (uint32_t)n / (uint32_t)d;
    }
    uint64_t q = 0;
    uint64_t r = 0;
    for (int bit = 63; bit >= 0; --bit) {
        r = (r << 1) | ((n >> bit) & 1);
        if (r >= d) {
            r -= d;
            q |= (uint64_t)1 << bit;
        }
    }
    *remainder = r;
    return q;
}

uint64_t __udivdi3(uint64_t n, uint64_t d) {
    uint64_t r;
    return divide(n, d, &r);
}

uint64_t __umoddi3(uint64_t n, uint64_t d) {
    uint64_t r;
    divide(n, d, &r);
    return r;
}

uint64_t __udivmoddi4(uint64_t n, uint64_t d, uint64_t* r) { return divide(n, d, r); }

static uint64_t magnitude(int64_t v) { return v < 0 ? ~(uint64_t)v + 1 : (uint64_t)v; }

// Truncated toward zero; the remainder takes the dividend's sign.
int64_t __divdi3(int64_t n, int64_t d) {
    uint64_t r;
    const uint64_t q = divide(magnitude(n), magnitude(d), &r);
    return (n < 0) != (d < 0) ? (int64_t)(~q + 1) : (int64_t)q;
}

int64_t __moddi3(int64_t n, int64_t d) {
    uint64_t r;
    divide(magnitude(n), magnitude(d), &r);
    return n < 0 ? (int64_t)(~r + 1) : (int64_t)r;
}
