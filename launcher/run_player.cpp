#include "launcher/run_player.hpp"

namespace launcher {
namespace {

// Puts the stored name back unless released: for a way out past the
// hand-off's own steps.
class RunNameGuard {
public:
    explicit RunNameGuard(HandOffSystem& system) : system_(system) {}
    ~RunNameGuard() {
        if (armed_) system_.rename(RUN_NAME, STORED_NAME);
    }
    RunNameGuard(const RunNameGuard&) = delete;
    RunNameGuard& operator=(const RunNameGuard&) = delete;
    void release() { armed_ = false; }

private:
    HandOffSystem& system_;
    bool armed_ = true;
};

}  // namespace

HandOffResult RunPlayer(HandOffSystem& system, const std::function<void()>& ShowTitlePicture) {
    // The existence test opens for reading and writing, so that a player the
    // user may not change is refused (5) before any name changes. Linux will
    // not run a file that is open for writing, so the handle kept through
    // the run is a read-only one.
    const dos_services::Answer writable = system.open_file(STORED_NAME, dos_services::Access::read_write);
    if (writable.carry) return {dos_services::RuntimeStop{writable.value, OPEN_STEP}, 0};
    const dos_services::Answer kept = system.open_file(STORED_NAME, dos_services::Access::read_only);
    if (kept.carry) return {dos_services::RuntimeStop{kept.value, OPEN_STEP}, 0};
    const dos_services::Answer closed_writable = system.close(writable.value);
    if (closed_writable.carry) return {dos_services::RuntimeStop{closed_writable.value, OPEN_STEP}, 0};

    // Never over an existing VORPA.EXE: the rename refuses, nothing changes.
    const dos_services::Answer to_run_name = system.rename(STORED_NAME, RUN_NAME);
    if (to_run_name.carry) return {dos_services::RuntimeStop{to_run_name.value, RENAME_TO_RUN_NAME_STEP}, 0};

    dos_services::ExecuteOutcome run{};
    {
        // The terminal gone, or no memory, ends the launcher on the way
        // through here, but not with the player under its run name.
        RunNameGuard guard(system);
        ShowTitlePicture();
        run = system.run_interpreter(system.environment_value(INTERPRETER_VARIABLE));
        guard.release();
    }
    if (run.termination != 0) {
        // Told to end while the player bears its run name: its stored name
        // comes back first, whatever else fails now.
        system.rename(RUN_NAME, STORED_NAME);
        return {std::nullopt, run.termination};
    }

    const dos_services::Answer back = system.rename(RUN_NAME, STORED_NAME);
    if (back.carry) return {dos_services::RuntimeStop{back.value, RENAME_BACK_STEP}, 0};
    const dos_services::Answer closed = system.close(kept.value);
    if (closed.carry) return {dos_services::RuntimeStop{closed.value, CLOSE_STEP}, 0};
    return {};
}

}  // namespace launcher
