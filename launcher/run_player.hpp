#pragma once
// The player hand-off: the player is stored beside the launcher as
// KOBALT.OVR, takes its run name VORPA.EXE just for the run, plays the voice
// clip through the command interpreter while the title picture shows, and
// gets its stored name back.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_services/execute.hpp"
#include "platform/dos_services/files.hpp"
#include "platform/dos_services/runtime_error.hpp"

namespace launcher {

inline constexpr const char* STORED_NAME = "KOBALT.OVR";
inline constexpr const char* RUN_NAME = "VORPA.EXE";
inline constexpr std::string_view INTERPRETER_VARIABLE = "comspec";

// Where each failing file step stops the launcher, shown as SSSS:OOOO.
inline constexpr dos_services::CodeLocation OPEN_STEP{0x0000, 0x0137};
inline constexpr dos_services::CodeLocation RENAME_TO_RUN_NAME_STEP{0x0000, 0x0176};
inline constexpr dos_services::CodeLocation RENAME_BACK_STEP{0x0000, 0x022B};
inline constexpr dos_services::CodeLocation CLOSE_STEP{0x0000, 0x0245};

struct HandOffResult {
    // A failed file step: it ends the launcher with "Runtime error ..." and
    // the error number as exit code.
    std::optional<dos_services::RuntimeStop> stop;
    // An end ordered from outside while the player ran (the home's number
    // for it, 0 for none): the player bears its stored name again (if it
    // could) and the launcher is to end as ordered.
    int termination = 0;
};

// What the hand-off needs of DOS: files, rename, environment, load and execute.
class HandOffSystem {
public:
    virtual ~HandOffSystem() = default;
    virtual dos_services::Answer open_file(const char* name, dos_services::Access access) = 0;
    virtual dos_services::Answer rename(const char* old_name, const char* new_name) = 0;
    virtual dos_services::Answer close(dos_services::Handle handle) = 0;
    virtual std::string environment_value(std::string_view name) = 0;
    // Runs the command interpreter at `interpreter` on the player under its
    // run name, with the voice clip as its parameter and its output sent
    // to the null device, and waits for it to end. The command is the
    // interpreter's own (DOS: " /C VORPA KOBALT.DAT > NUL").
    virtual dos_services::ExecuteOutcome run_interpreter(const std::string& interpreter) = 0;

protected:
    HandOffSystem() = default;
    HandOffSystem(const HandOffSystem&) = default;
    HandOffSystem& operator=(const HandOffSystem&) = default;
};

// The hand-off on a home: its files, renames and environment are the DOS
// services, the same calls on every home; how the command interpreter runs
// is the home's own.
class HomeHandOff : public HandOffSystem {
public:
    dos_services::Answer open_file(const char* name, dos_services::Access access) final;
    dos_services::Answer rename(const char* old_name, const char* new_name) final;
    dos_services::Answer close(dos_services::Handle handle) final;
    std::string environment_value(std::string_view name) final;
};

// The nine steps: open the stored player (the existence test), rename it to
// its run name, show the title picture, run the command interpreter on the
// player, rename it back, close it. A failed open, rename or close is a
// run-time error stop.
// Whether the player could be run at all is not looked at, and nothing the
// command interpreter says about it reaches the screen.
HandOffResult RunPlayer(HandOffSystem& system, const std::function<void()>& ShowTitlePicture);

}  // namespace launcher
