#include "platform/dos/services/load_and_execute.hpp"

#include <array>
#include <cstdint>

#include "platform/dos/services/int21.hpp"
#include "platform/dos/services/process_environment.hpp"

// Where the stack pointer waits out the child: DOS 2 gives back nothing
// but CS and IP. Addressed through CS, the one register that comes back.
extern "C" {
std::uint16_t dos_exec_saved_sp = 0;
std::uint16_t dos_exec_saved_ss = 0;
}

namespace dos {
namespace {

// Divide error, NMI, Ctrl-Break, DOS, Ctrl-C, critical error, the
// floating-point emulator's 34h to 3Fh, and the coprocessor's 75h.
constexpr std::array<std::uint8_t, 19> CHILD_VECTORS = {0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37,
                                                        0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};

std::array<dos::FarAddress, CHILD_VECTORS.size()> system_vectors{};

// Exchanges each vector with `values`: what was in force is left there.
void exchange_vectors(std::array<dos::FarAddress, CHILD_VECTORS.size()>& values) {
    for (std::size_t i = 0; i < CHILD_VECTORS.size(); ++i) {
        const FarAddress in_force = interrupt_vector(CHILD_VECTORS[i]);
        dos::set_interrupt_vector(CHILD_VECTORS[i], values[i]);
        values[i] = in_force;
    }
}

constexpr std::size_t PROGRAM_LIMIT = 79;
constexpr std::size_t TAIL_LIMIT = 126;
constexpr std::size_t FCB_SIZE = 37;

struct ParameterBlock {
    std::uint16_t environment;
    FarAddress tail;
    FarAddress first_fcb;
    FarAddress second_fcb;
};
// As DOS reads it: seven words, no padding.
static_assert(sizeof(ParameterBlock) == 14);

// Function 29h, AL 01h (leading separators skipped): the file name at DS:SI
// into the FCB at ES:DI; gives where the parse stopped.
std::uint16_t parse_file_name(std::uint16_t from, void* fcb) {
    std::uint32_t si = from;
    auto di = reinterpret_cast<std::uintptr_t>(fcb);
    std::uint16_t ax = 0x2901;
    __asm__ volatile("int $0x21" : "+a"(ax), "+S"(si), "+D"(di) : : "memory", "cc");
    return static_cast<std::uint16_t>(si);
}

}  // namespace

void note_system_vectors() {
    for (std::size_t i = 0; i < CHILD_VECTORS.size(); ++i) system_vectors[i] = dos::interrupt_vector(CHILD_VECTORS[i]);
}

dos_services::Answer load_and_execute(std::string_view program, std::string_view tail) {
    std::array<char, PROGRAM_LIMIT + 1> path{};
    const std::size_t path_length = program.size() < PROGRAM_LIMIT ? program.size() : PROGRAM_LIMIT;
    for (std::size_t i = 0; i < path_length; ++i) path[i] = program[i];

    // The length byte, the characters and a carriage return.
    std::array<char, TAIL_LIMIT + 2> command{};
    const std::size_t tail_length = tail.size() < TAIL_LIMIT ? tail.size() : TAIL_LIMIT;
    command[0] = static_cast<char>(tail_length);
    for (std::size_t i = 0; i < tail_length; ++i) command[1 + i] = tail[i];
    command[1 + tail_length] = '\r';

    std::array<std::uint8_t, FCB_SIZE> first_fcb{};
    std::array<std::uint8_t, FCB_SIZE> second_fcb{};
    const std::uint16_t rest = parse_file_name(dos::offset_of(&command[1]), first_fcb.data());
    parse_file_name(rest, second_fcb.data());

    const std::uint16_t segment = dos::code_segment();
    ParameterBlock block{dos::environment_segment(),
                         {dos::offset_of(command.data()), segment},
                         {dos::offset_of(first_fcb.data()), segment},
                         {dos::offset_of(second_fcb.data()), segment}};

    exchange_vectors(system_vectors);
    std::uint16_t ax = 0x4B00;
    std::uint32_t dx = dos::offset_of(path.data());
    std::uint32_t bx = dos::offset_of(&block);
    bool carry;
    __asm__ volatile(
        "pushl %%ebp\n\t"
        "pushl %%ds\n\t"
        "pushl %%es\n\t"
        "movw %%sp, %%cs:dos_exec_saved_sp\n\t"
        "movw %%ss, %%cs:dos_exec_saved_ss\n\t"
        "int $0x21\n\t"
        "cli\n\t"
        "movw %%cs:dos_exec_saved_ss, %%ss\n\t"
        "movw %%cs:dos_exec_saved_sp, %%sp\n\t"
        "sti\n\t"
        "movzwl %%sp, %%esp\n\t"
        "popl %%es\n\t"
        "popl %%ds\n\t"
        "popl %%ebp"
        : "+a"(ax), "+d"(dx), "+b"(bx), "=@ccc"(carry)
        :
        : "ecx", "esi", "edi", "memory");
    exchange_vectors(system_vectors);
    return {carry, ax};
}

}  // namespace dos
