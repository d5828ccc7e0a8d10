#include "platform/text_screen/memory_screen.hpp"

#include <algorithm>

namespace text_screen {

void MemoryScreen::type(std::initializer_list<Key> burst) { type(std::vector<Key>(burst)); }

void MemoryScreen::type(std::vector<Key> burst) { bursts_.push_back({std::move(burst), false, {}}); }

void MemoryScreen::type_text(std::string_view text) {
    std::vector<Key> burst;
    for (const char c : text) burst.push_back(ordinary_key(static_cast<std::uint8_t>(c)));
    type(std::move(burst));
}

void MemoryScreen::type_at(std::chrono::milliseconds moment, std::vector<Key> burst) {
    Burst b{std::move(burst), true, moment};
    // Timed bursts keep their order on the clock; untimed ones keep their place.
    auto place = std::find_if(bursts_.begin(), bursts_.end(), [&](const Burst& o) { return o.timed && o.at > moment; });
    // Only a strictly later timed burst is passed over, so equal moments keep the order of the
    // calls. With bursts at 100 and 300, one at 200 goes between them; with none later it goes
    // last.
    bursts_.insert(place, std::move(b));
}

void MemoryScreen::show() {
    ++shows_;
    if (!recording_) return;
    const bool same = !frames_.empty() && frames_.back().cells == cells_ && frames_.back().cursor == cursor_ &&
                      frames_.back().cursor_visible == cursor_visible_;
    if (!same) frames_.push_back({now_, cells_, cursor_, cursor_visible_});
}

void MemoryScreen::type_due_bursts() {
    // Only the front burst is looked at, so an untimed burst there holds back the timed ones
    // behind it.
    while (!bursts_.empty() && bursts_.front().timed && bursts_.front().at <= now_) {
        waiting_.insert(waiting_.end(), bursts_.front().keys.begin(), bursts_.front().keys.end());
        bursts_.pop_front();
    }
}

Key MemoryScreen::read_key() {
    show();
    type_due_bursts();
    while (waiting_.empty()) {
        if (bursts_.empty()) {
            if (closing_) return ordinary_key(code::ESC);
            throw KeysExhausted();
        }
        Burst& next = bursts_.front();
        if (next.timed) now_ = std::max(now_, next.at);
        waiting_.insert(waiting_.end(), next.keys.begin(), next.keys.end());
        bursts_.pop_front();
    }
    const Key key = waiting_.front();
    waiting_.pop_front();
    return key;
}

bool MemoryScreen::key_pending() {
    show();
    type_due_bursts();
    return !waiting_.empty() || closed();
}

bool MemoryScreen::closed() { return closing_ && !keys_left(); }

void MemoryScreen::pause(std::chrono::milliseconds duration) {
    show();
    // A negative duration counts as zero, so the clock never runs backwards.
    now_ += std::max(duration, std::chrono::milliseconds{0});
    type_due_bursts();
}

}  // namespace text_screen
