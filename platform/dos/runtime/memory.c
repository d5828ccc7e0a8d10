// The block moves the compiler emits calls to. Written with string
// instructions so that the compiler cannot turn a loop back into a call.
// Long moves go four bytes a step (the 386 moves a double word in the time
// of a byte), the last one to three bytes one at a time.
#include <stddef.h>
#include <stdint.h>

void* memcpy(void* to, const void* from, size_t n) {
    void* d = to;
    size_t words = n >> 2;
    size_t bytes = n & 3;
    __asm__ volatile("addr32 rep movsl\n\tmov %3, %2\n\taddr32 rep movsb"
                     : "+D"(d), "+S"(from), "+c"(words)
                     : "r"(bytes)
                     : "memory");
    return to;
}

void* memset(void* to, int value, size_t n) {
    void* d = to;
    const uint32_t fill = (uint8_t)value * 0x01010101u;
    size_t words = n >> 2;
    size_t bytes = n & 3;
    __asm__ volatile("addr32 rep stosl\n\tmov %2, %1\n\taddr32 rep stosb"
                     : "+D"(d), "+c"(words)
                     : "r"(bytes), "a"(fill)
                     : "memory");
    return to;
}

void* memmove(void* to, const void* from, size_t n) {
    unsigned char* d = to;
    const unsigned char* s = from;
    if (d <= s || d >= s + n) return memcpy(to, from, n);
    // Overlapping with the target above: backwards.
    d += n - 1;
    s += n - 1;
    __asm__ volatile("std\n\taddr32 rep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
    return to;
}

int memcmp(const void* a, const void* b, size_t n) {
    const unsigned char* p = a;
    const unsigned char* q = b;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) return p[i] < q[i] ? -1 : 1;
    }
    return 0;
}

size_t strlen(const char* s) {
    size_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

void* memchr(const void* s, int c, size_t n) {
    const unsigned char* p = s;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == (unsigned char)c) return (void*)(p + i);
    }
    return NULL;
}
