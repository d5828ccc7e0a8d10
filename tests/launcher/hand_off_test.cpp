// The player hand-off's nine steps against a simulated folder: the order of
// the DOS calls, the interpreter it runs, and where each failing step stops
// with what left behind.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "launcher/run_player.hpp"
#include "platform/dos_services/error_codes.hpp"

namespace {

using namespace launcher;

// A folder of file names with DOS answers, and a record of every call.
class FakeSystem final : public HandOffSystem {
public:
    std::set<std::string> files{STORED_NAME};
    std::set<std::string> read_only;
    std::map<std::string, std::string> environment;
    std::optional<dos_services::ErrorCode> fail_rename_back;
    std::optional<dos_services::ErrorCode> fail_close_of_kept;
    std::optional<dos_services::ErrorCode> fail_execute;
    int termination = 0;
    // Calls are recorded on entry, so a refused one appears too. The title picture callback of
    // hand_off writes here as well, which fixes its place among the DOS calls.
    std::vector<std::string> calls;

    dos_services::Answer open_file(const char* name, dos_services::Access access) override {
        calls.push_back(std::string("open ") + name + (access == dos_services::Access::read_write ? " rw" : " ro"));
        if (!files.contains(name)) return dos_services::Answer::failed(dos_services::FILE_NOT_FOUND);
        if (access != dos_services::Access::read_only && read_only.contains(name)) return dos_services::Answer::failed(dos_services::ACCESS_DENIED);
        return dos_services::Answer::ok(access == dos_services::Access::read_write ? 5 : 6);
    }
    dos_services::Answer rename(const char* old_name, const char* new_name) override {
        calls.push_back(std::string("rename ") + old_name + " " + new_name);
        if (fail_rename_back && std::string(new_name) == STORED_NAME) return dos_services::Answer::failed(*fail_rename_back);
        if (!files.contains(old_name)) return dos_services::Answer::failed(dos_services::FILE_NOT_FOUND);
        if (files.contains(new_name)) return dos_services::Answer::failed(dos_services::ACCESS_DENIED);
        files.erase(old_name);
        files.insert(new_name);
        return dos_services::Answer::ok(0);
    }
    dos_services::Answer close(dos_services::Handle handle) override {
        calls.push_back("close " + std::to_string(handle));
        if (fail_close_of_kept && handle == 6) return dos_services::Answer::failed(*fail_close_of_kept);
        return dos_services::Answer::ok(0);
    }
    std::string environment_value(std::string_view name) override {
        calls.push_back("environment " + std::string(name));
        const auto found = environment.find(std::string(name));
        return found == environment.end() ? "" : found->second;
    }
    dos_services::ExecuteOutcome run_interpreter(const std::string& interpreter) override {
        calls.push_back("run [" + interpreter + "] with " + (files.contains(RUN_NAME) ? "run name" : "stored name"));
        if (fail_execute) return {dos_services::Answer::failed(*fail_execute), 0};
        return {dos_services::Answer::ok(0), termination};
    }
};

struct HandOffRun {
    HandOffResult result;
    bool picture_shown = false;
};

HandOffRun hand_off(FakeSystem& system) {
    HandOffRun run;
    // The callback stands in for drawing the title picture: it notes the moment in the call record
    // and sets the flag that the failure cases check.
    run.result = RunPlayer(system, [&] {
        system.calls.push_back("title picture");
        run.picture_shown = true;
    });
    return run;
}

TEST(HandOff, RunsTheNineStepsInOrderAndLeavesThePlayerAsStored) {
    FakeSystem system;
    system.environment["comspec"] = "/bin/dash";
    const HandOffRun run = hand_off(system);
    EXPECT_FALSE(run.result.stop);
    EXPECT_EQ(run.result.termination, 0);
    const std::vector<std::string> expected{
        "open KOBALT.OVR rw",  // the existence test, as DOS opens
        "open KOBALT.OVR ro",  // the handle kept through the run
        "close 5",             // no writable handle while the player runs
        "rename KOBALT.OVR VORPA.EXE",
        "title picture",
        "environment comspec",
        "run [/bin/dash] with run name",
        "rename VORPA.EXE KOBALT.OVR",
        "close 6",
    };
    EXPECT_EQ(system.calls, expected);
    EXPECT_EQ(system.files, std::set<std::string>{STORED_NAME});
}

TEST(HandOff, WithoutAnInterpreterInTheEnvironmentLeavesTheChoiceToTheSystem) {
    FakeSystem system;
    hand_off(system);
    // Index 6 is the seventh call, right after the environment lookup. The empty brackets show
    // that an empty interpreter name is passed on unchanged.
    EXPECT_EQ(system.calls[6], "run [] with run name");
}

TEST(HandOff, APlayerThatCannotBeRunGoesByWithoutAWord) {
    FakeSystem system;
    // The failed start is not reported as a stop, and the rename back still takes place.
    system.fail_execute = dos_services::FILE_NOT_FOUND;
    const HandOffRun run = hand_off(system);
    EXPECT_FALSE(run.result.stop);
    EXPECT_EQ(system.files, std::set<std::string>{STORED_NAME});
}

TEST(HandOff, AnEndFromOutsideDuringTheRunPutsTheStoredNameBack) {
    FakeSystem system;
    system.termination = 15;
    const HandOffRun run = hand_off(system);
    EXPECT_FALSE(run.result.stop);
    EXPECT_EQ(run.result.termination, 15);
    EXPECT_EQ(system.calls.back(), "rename VORPA.EXE KOBALT.OVR");
    EXPECT_EQ(system.files, std::set<std::string>{STORED_NAME});
}

TEST(HandOff, AFailureThatEndsTheLauncherDuringTheRunPutsTheStoredNameBack) {
    // The terminal gone when the title picture is to be shown.
    FakeSystem system;
    // The callback throws after the rename to the run name and before the interpreter runs. The
    // name must be put back while the exception passes through to the caller.
    EXPECT_THROW(RunPlayer(system, [] { throw std::runtime_error("the terminal has gone away"); }), std::runtime_error);
    EXPECT_EQ(system.calls.back(), "rename VORPA.EXE KOBALT.OVR");
    EXPECT_EQ(system.files, std::set<std::string>{STORED_NAME});
}

struct FailingStep {
    const char* name;
    void (*arrange)(FakeSystem&);
    dos_services::RuntimeStop stop;
    bool picture_shown;
    std::set<std::string> files_after;
};
void PrintTo(const FailingStep& c, std::ostream* os) { *os << c.name; }

class HandOffFailure : public ::testing::TestWithParam<FailingStep> {};

TEST_P(HandOffFailure, StopsAtTheStepWithItsCodeAndPlace) {
    FakeSystem system;
    GetParam().arrange(system);
    const HandOffRun run = hand_off(system);
    // Asserted, not merely expected, because the next line dereferences the optional.
    ASSERT_TRUE(run.result.stop);
    EXPECT_EQ(*run.result.stop, GetParam().stop);
    EXPECT_EQ(run.picture_shown, GetParam().picture_shown);
    EXPECT_EQ(system.files, GetParam().files_after);
}

// The cases follow the order of the steps. The first three stop before the picture; the last two
// fail after the run, so it was shown. A refused rename back leaves the run name, while a refused
// close comes after that rename and leaves the stored name. A run name already taken leaves both
// files as they were.
INSTANTIATE_TEST_SUITE_P(
    Steps, HandOffFailure,
    ::testing::Values(
        FailingStep{"player_missing", [](FakeSystem& s) { s.files.clear(); }, {dos_services::FILE_NOT_FOUND, OPEN_STEP}, false, {}},
        FailingStep{"player_read_only", [](FakeSystem& s) { s.read_only.insert(STORED_NAME); },
                    {dos_services::ACCESS_DENIED, OPEN_STEP}, false, {STORED_NAME}},
        FailingStep{"run_name_taken", [](FakeSystem& s) { s.files.insert(RUN_NAME); },
                    {dos_services::ACCESS_DENIED, RENAME_TO_RUN_NAME_STEP}, false, {STORED_NAME, RUN_NAME}},
        FailingStep{"rename_back_refused", [](FakeSystem& s) { s.fail_rename_back = dos_services::ACCESS_DENIED; },
                    {dos_services::ACCESS_DENIED, RENAME_BACK_STEP}, true, {RUN_NAME}},
        FailingStep{"close_refused", [](FakeSystem& s) { s.fail_close_of_kept = dos_services::INVALID_HANDLE; },
                    {dos_services::INVALID_HANDLE, CLOSE_STEP}, true, {STORED_NAME}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandOff, EachFailingStepHasItsOwnPlace) {
    // The set drops duplicates, so two steps sharing a segment and offset would bring the size
    // below 4.
    const std::set<std::pair<int, int>> places{{OPEN_STEP.segment, OPEN_STEP.offset},
                                               {RENAME_TO_RUN_NAME_STEP.segment, RENAME_TO_RUN_NAME_STEP.offset},
                                               {RENAME_BACK_STEP.segment, RENAME_BACK_STEP.offset},
                                               {CLOSE_STEP.segment, CLOSE_STEP.offset}};
    EXPECT_EQ(places.size(), 4u);
}

}  // namespace
