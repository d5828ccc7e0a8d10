// The names ctest gives this build's tests: each says its case and is the
// same from run to run. A parameterised test without a name generator is
// named by its index ("/3"); one whose parameter type has no printer and
// whose value ctest appends carries the value's bytes ("80-byte object
// <9D-6E ...>"), which change with every build and pad every line of
// ctest's report to the longest of them.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"

namespace {

std::vector<std::string> ctest_names() {
    const test_support::RunResult listed = test_support::run(KOBALT_CTEST_COMMAND, {"-N", "--test-dir", KOBALT_BUILD_DIR});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    std::vector<std::string> names;
    const std::regex test_line(R"(^ *Test +#[0-9]+: (.*)$)");
    std::istringstream in(listed.out);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, test_line)) names.push_back(m[1]);
    }
    return names;
}

TEST(TestNames, SayTheCaseAndStayTheSame) {
    const std::vector<std::string> names = ctest_names();
    ASSERT_FALSE(names.empty());
    const std::regex plain(R"([A-Za-z0-9_./-]+)");
    const std::regex numbered(R"(.*/[0-9]+)");
    for (const std::string& name : names) {
        EXPECT_TRUE(std::regex_match(name, plain)) << name << ": letters, digits and _ . / - only (no printed value)";
        EXPECT_FALSE(std::regex_match(name, numbered)) << name << ": a parameterised test needs a name generator";
    }
}

}  // namespace
