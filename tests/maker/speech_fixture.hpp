// Speech for the tests, said by espeak-ng into a temporary folder and read
// back at the rate asked for.
#pragma once

#include <string>
#include <vector>

namespace maker_tests {

std::vector<float> spoken(const std::string& sentence, double rate_hz, const std::string& voice = "en-us");

}  // namespace maker_tests
