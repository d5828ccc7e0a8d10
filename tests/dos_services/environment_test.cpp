// The environment lookup as DOS does it: the name in capitals, the first
// matching entry, the value cut to 255 characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_services/environment.hpp"

namespace {

struct LookupCase {
    const char* name;
    std::vector<std::string> entries;
    std::string asked;
    std::string expected;
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class EnvironmentLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(EnvironmentLookup, FindsWhatDosWouldFind) {
    std::vector<const char*> entries;
    for (const std::string& e : GetParam().entries) entries.push_back(e.c_str());
    entries.push_back(nullptr);
    EXPECT_EQ(dos_services::environment_value(GetParam().asked, entries.data()), GetParam().expected);
}

const std::string long_value(300, 'x');
const std::string long_name = std::string(31, 'N');

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvironmentLookup,
    ::testing::Values(
        LookupCase{"lower_case_name_finds_capitals", {"PATH=/bin", "COMSPEC=/bin/dash"}, "comspec", "/bin/dash"},
        LookupCase{"entry_in_lower_case_is_not_found", {"comspec=/bin/dash"}, "comspec", ""},
        LookupCase{"first_matching_entry_wins", {"COMSPEC=/bin/first", "COMSPEC=/bin/second"}, "comspec", "/bin/first"},
        LookupCase{"longer_name_is_no_match", {"COMSPECX=/bin/no", "COMSPEC=/bin/yes"}, "comspec", "/bin/yes"},
        LookupCase{"no_entry_gives_empty", {"PATH=/bin"}, "comspec", ""},
        LookupCase{"empty_value_stays_empty", {"COMSPEC="}, "comspec", ""},
        LookupCase{"value_keeps_equals_signs", {"COMSPEC=a=b"}, "comspec", "a=b"},
        LookupCase{"value_cut_to_255", {"COMSPEC=" + long_value}, "comspec", std::string(255, 'x')},
        LookupCase{"name_cut_to_31", {long_name + "=cut"}, long_name + "EXTRA", "cut"},
        LookupCase{"only_a_to_z_change_case", {"\xC4X=other", "\xE4X=this"}, "\xE4x", "this"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnvironmentLookup, EmptyEnvironmentGivesEmpty) {
    const char* none[] = {nullptr};
    EXPECT_EQ(dos_services::environment_value("comspec", none), "");
    EXPECT_EQ(dos_services::environment_value("comspec", nullptr), "");
}

}  // namespace
