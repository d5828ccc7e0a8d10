#pragma once
// The player's cases with the exact bytes it must write to standard output
// and its exit codes: one table, run by the Linux tests through vorpa and by
// the DOS tests through VORPA.EXE in DOSBox.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace player_cases {

inline const std::string CRLF = "\r\n";
inline const std::string USAGE = "Usage: vorpa VOICEFILE";

// Well-formed voice files: the descriptions, and exit code 0.
struct OutputCase {
    const char* name;
    std::vector<std::uint8_t> file;
    std::string expected;
};
std::vector<OutputCase> output_cases();

// Command tails, run in a folder that holds command_line_files().
struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    std::string expected;
    int exit_code;
    bool applies_on_dos = true;  // false where DOS has its own rules (case, tabs in names)
};
std::vector<CommandLineCase> command_line_cases();
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> command_line_files();

// Malformed files: the report of the condition the reader raises, exit code 5.
struct FailureCase {
    const char* name;
    std::vector<std::uint8_t> file;
    std::string first_line;
    std::optional<std::string> reason;  // predefined conditions only
    std::vector<std::string> operations;  // innermost first
};
std::vector<FailureCase> failure_cases();

inline const std::string DATA_ERROR = "** Unhandled User Exception - VOC_IO.DATA_ERROR";
inline const std::string STATUS_ERROR = "** Unhandled User Exception - VOC_IO.STATUS_ERROR";
// The operations of a report from inside VOC_IO.READ's field NAME, innermost first.
std::vector<std::string> nested(const std::string& name);

// Checks that `out` ends with the report of case `c` (with CR LF line ends).
void expect_report(const std::string& out, const FailureCase& c);
// Checks the report's operation lines from index `at` and returns their
// line numbers, innermost first.
std::vector<long> check_operations(const std::vector<std::string>& lines, std::size_t at,
                                   const std::vector<std::string>& ops);

// The lines of a report or description, split at CR LF.
std::vector<std::string> crlf_lines(const std::string& text);

inline void PrintTo(const OutputCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
inline void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
inline void PrintTo(const FailureCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

}  // namespace player_cases
