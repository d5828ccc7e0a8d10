// The names ctest gives this build's tests: each says its case and is the
// same from run to run. A parameterised test without a name generator is
// named by its index ("/3"); one whose parameter type has no printer and
// whose value ctest appends carries the value's bytes ("80-byte object
// <9D-6E ...>"), which change with every build and pad every line of
// ctest's report to the longest of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"

namespace {

// The names in the lines "  Test  #12: NAME" of `ctest -N`.
std::vector<std::string> ctest_names() {
    const test_support::RunResult listed = test_support::run(KOBALT_CTEST_COMMAND, {"-N", "--test-dir", KOBALT_BUILD_DIR});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    std::vector<std::string> names;
    std::istringstream in(listed.out);
    for (std::string line; std::getline(in, line);) {
        const std::size_t test = line.find_first_not_of(' ');
        const std::size_t colon = line.find(": ");
        if (test == std::string::npos || line.compare(test, 4, "Test") != 0 || line.find('#') > colon || colon == std::string::npos) continue;
        names.push_back(line.substr(colon + 2));
    }
    return names;
}

bool plain(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.' || c == '/' || c == '-'; }

TEST(TestNames, SayTheCaseAndStayTheSame) {
    const std::vector<std::string> names = ctest_names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        EXPECT_TRUE(!name.empty() && std::all_of(name.begin(), name.end(), plain))
            << name << ": letters, digits and _ . / - only (no printed value)";
        const std::string last = name.substr(name.rfind('/') + 1);
        EXPECT_FALSE(name.find('/') != std::string::npos && !last.empty() &&
                     std::all_of(last.begin(), last.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
            << name << ": a parameterised test needs a name generator";
    }
}

}  // namespace
