// STEPCNT.EXE FILE: the road of every block of a voice file, step by step,
// with each step's executed instructions counted by the single-step trap
// (trap_count.S): the fresh record, VOC_IO.READ (with its one DOS read), the
// line end and description, VOC_PC.HALVE, and VOC_PC.PLAY up to its first
// speaker write (the rate, the engine's set-up). The sound itself runs
// uncounted. After each block's description comes a line
// "steps KIND LENGTH RECORD READ DESCRIBE HALVE SET-UP".
#include <cstdint>
#include <new>
#include <string_view>

#include "platform/dos/pc/pc_clock.hpp"
#include "platform/dos/pc/speaker_timer.hpp"
#include "platform/dos/runtime/program_exit.hpp"
#include "platform/dos/services/int21.hpp"
#include "platform/dos/services/program_prefix.hpp"
#include "platform/dos_services/program_prefix.hpp"
#include "player/command_line.hpp"
#include "player/rtext_io.hpp"
#include "player/playback.hpp"
#include "player/text_io.hpp"
#include "player/voc_io.hpp"
#include "player/voc_pc.hpp"
#include "player/voc_show.hpp"

extern "C" {
extern volatile std::uint32_t trap_steps;
extern volatile std::uint8_t trap_stop_at_speaker;
void trap_count_step();
}

namespace {

using VOC_DATA::BLOCK_KIND;
using VOC_DATA::VOICE_BLOCK;

// The instructions that `step` executes, less those of the counting itself.
template <class Step>
std::uint32_t count(Step step, bool stop_at_speaker = false) {
    trap_steps = 0;
    trap_stop_at_speaker = stop_at_speaker ? 1 : 0;
    __asm__ volatile("pushfw\n\tpopw %%ax\n\torw $0x100, %%ax\n\tpushw %%ax\n\tpopfw" : : : "ax", "memory", "cc");
    step();
    __asm__ volatile("pushfw\n\tpopw %%ax\n\tandw $0xFEFF, %%ax\n\tpushw %%ax\n\tpopfw" : : : "ax", "memory", "cc");
    return trap_steps;
}

// The record lives here rather than on the stack, so that the count of its
// declaration is all that a declaration does.
alignas(4) std::byte record_storage[sizeof(VOICE_BLOCK)];

void put_count(std::uint32_t n) { text_io::put(text_io::integer_image(n).view()); }

}  // namespace

extern "C" int main() {
    dos_services::set_command_tail(dos::tail_from_prefix());
    dos::on_exit(dos::speaker_off);
    dos::SpeakerAndTimer ports;
    dos::PcClock clock;
    VOC_PC::PLAYBACK_ON<dos::SpeakerAndTimer> playback(ports, clock);
    static_cast<void>(RTEXT_IO::initialise());
    playback.initialise_sound(std::source_location::current());
    VOC_PC::initialise(playback);

    const dos::FarAddress old_trap = dos::interrupt_vector(1);
    dos::set_interrupt_vector(1, {dos::offset_of(reinterpret_cast<const void*>(&trap_count_step)), dos::code_segment()});
    const std::uint32_t itself = count([] {});

    VOC_IO::VOC_FILE FILE;
    VOC_IO::OPEN(FILE, COMMAND_LINE::PARAMETER(1).view());
    while (true) {
        VOICE_BLOCK* block = nullptr;
        const std::uint32_t record = count([&] { block = ::new (static_cast<void*>(record_storage)) VOICE_BLOCK; });
        VOICE_BLOCK& BLOCK = *block;
        const std::uint32_t read = count([&] { VOC_IO::READ(FILE, BLOCK); });
        const std::uint32_t describe = count([&] {
            text_io::new_line();
            voc_show::describe(BLOCK);
        });
        const auto kind = BLOCK.KIND;
        const auto length = BLOCK.LENGTH;
        std::uint32_t halve = itself;
        std::uint32_t set_up = itself;
        if (kind == BLOCK_KIND::VOICE_DATA) {
            halve = count([&] { VOC_PC::HALVE(BLOCK); });
            set_up = count([&] { VOC_PC::PLAY(BLOCK); }, true);
        }
        text_io::new_line();
        text_io::put("steps");
        put_count(static_cast<std::uint8_t>(kind));
        put_count(static_cast<std::uint16_t>(length));
        for (const std::uint32_t n : {record, read, describe, halve, set_up}) put_count(n - itself);
        if (kind == BLOCK_KIND::TERMINATOR) break;
    }
    dos::set_interrupt_vector(1, old_trap);
    text_io::new_line();
    return 0;
}
