// The shared walks through texts on the in-memory screen: after each step
// the whole screen, character and attribute, as the table says.
#include <gtest/gtest.h>

#include "tests/viewer/viewer_run.hpp"
#include "tests/viewer/viewer_screens.hpp"

namespace {

using viewer_test::ScreenWalk;

std::string shown(const text_screen::VideoMemory& cells) {
    std::string out;
    for (int r = 1; r <= 25; ++r) out += cells.text(r) + "\n";
    return out;
}

class ScreenWalkInMemory : public ::testing::TestWithParam<ScreenWalk> {};

TEST_P(ScreenWalkInMemory, ShowsEachStepsScreen) {
    const ScreenWalk& walk = GetParam();
    viewer_test::ViewerRun run(walk.text, {}, walk.file_name);
    for (const viewer_test::ScreenStep& step : walk.steps) {
        run.keys(viewer_test::one_by_one(step.keys));
        EXPECT_EQ(run.screen().cells(), viewer_test::expected_screen(walk, step)) << step.what << "\n" << shown(run.screen().cells());
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, ScreenWalkInMemory, ::testing::ValuesIn(viewer_test::screen_walks()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
