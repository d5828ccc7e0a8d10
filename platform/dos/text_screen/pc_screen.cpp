#include "platform/dos/text_screen/pc_screen.hpp"

#include <cstdint>

#include "platform/pc/speaker_ports.hpp"

namespace dos {
namespace {

constexpr Segment BIOS_DATA = 0x0040;
constexpr std::uint16_t TICK_COUNT = 0x006C;
constexpr int MONOCHROME_MODE = 7;
constexpr std::uint16_t COLOUR_TEXT_MODE = 0x0003;
// The BIOS counts one tick per 65536 timer periods: 54.925 ms.
constexpr std::uint32_t TICK_MICROSECONDS =
    static_cast<std::uint32_t>(65536ULL * 1'000'000 / pc::TIMER_INPUT_HZ);

// Scan lines of the cursor: hidden (bit 5 of the start line), and the
// standard underline of a colour or a monochrome adapter.
constexpr std::uint16_t HIDDEN_CURSOR = 0x2000;
constexpr std::uint16_t COLOUR_CURSOR = 0x0607;
constexpr std::uint16_t MONOCHROME_CURSOR = 0x0C0D;

struct VideoRegisters {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
};

// INT 10h; the video BIOS may change BP and SI/DI on old machines.
void call_video(VideoRegisters& r) {
    __asm__ volatile("push %%bp\n\tint $0x10\n\tpop %%bp"
                     : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                     :
                     : "si", "di", "memory", "cc");
}

std::uint16_t ticks() {
    std::uint16_t value;
    dos::copy_from_far(&value, {BIOS_DATA, TICK_COUNT}, sizeof value);
    return value;
}

// The cells as video memory holds them: a character byte, then its attribute.
static_assert(sizeof(text_screen::Cell) == 2 && sizeof(text_screen::Row) == text_screen::COLUMNS * 2);

}  // namespace

int video_mode() {
    VideoRegisters r;
    r.ax = 0x0F00;
    call_video(r);
    return r.ax & 0x7F;
}

void keep_text_mode() {
    const int mode = video_mode();
    if (mode == 2 || mode == 3 || mode == MONOCHROME_MODE) return;
    VideoRegisters r;
    r.ax = COLOUR_TEXT_MODE;
    call_video(r);
}

Segment video_of_mode() { return video_mode() == MONOCHROME_MODE ? MONOCHROME_VIDEO : COLOUR_VIDEO; }

PcScreen::PcScreen(Segment video) : video_(video) {
    for (int row = 1; row <= text_screen::ROWS; ++row)
        copy_from_far(cells_.row(row).data(), {video_, static_cast<std::uint16_t>((row - 1) * text_screen::COLUMNS * 2)},
                      text_screen::COLUMNS * 2);
    VideoRegisters r;
    r.ax = 0x0300;  // read cursor, page 0
    call_video(r);
    cursor_ = {(r.dx & 0xFF) + 1, (r.dx >> 8) + 1};
    shown_cursor_ = cursor_;
}

void PcScreen::show() {
    for (int row = 1; row <= text_screen::ROWS; ++row)
        dos::copy_to_far({video_, static_cast<std::uint16_t>((row - 1) * text_screen::COLUMNS * 2)}, cells_.row(row).data(),
                    text_screen::COLUMNS * 2);
    if (cursor_ != shown_cursor_) {
        VideoRegisters r;
        r.ax = 0x0200;
        r.dx = static_cast<std::uint16_t>(((cursor_.row - 1) << 8) | (cursor_.column - 1));
        call_video(r);
        shown_cursor_ = cursor_;
    }
    if (cursor_visible_ != shown_visible_) {
        VideoRegisters r;
        r.ax = 0x0100;
        r.cx = !cursor_visible_ ? HIDDEN_CURSOR : video_ == dos::MONOCHROME_VIDEO ? MONOCHROME_CURSOR : COLOUR_CURSOR;
        call_video(r);
        shown_visible_ = cursor_visible_;
    }
}

text_screen::Key PcScreen::read_key() {
    show();
    std::uint16_t ax = 0x0000;
    __asm__ volatile("int $0x16" : "+a"(ax) : : "memory", "cc");
    return {static_cast<std::uint8_t>(ax & 0xFF), static_cast<std::uint8_t>(ax >> 8)};
}

bool PcScreen::key_pending() {
    show();
    std::uint16_t ax = 0x0100;
    bool none;
    __asm__ volatile("int $0x16" : "+a"(ax), "=@ccz"(none) : : "memory");
    return !none;
}

void PcScreen::pause(std::chrono::milliseconds duration) {
    show();
    const auto microseconds = static_cast<std::uint32_t>(duration.count()) * 1000;
    std::uint32_t wanted = (microseconds + TICK_MICROSECONDS / 2) / TICK_MICROSECONDS;
    if (wanted == 0) wanted = 1;
    // The tick word wraps at 65536; the difference stays right across it.
    const std::uint16_t start = ticks();
    while (static_cast<std::uint16_t>(ticks() - start) < wanted) {
        __asm__ volatile("sti\n\thlt" ::: "memory");  // nothing to do until the next interrupt
    }
}

}  // namespace dos
