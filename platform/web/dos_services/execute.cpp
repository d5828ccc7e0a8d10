// Load and execute on the page: the page's command interpreter runs the
// program file and this program waits, suspended, until it has ended.
// The page has no signals, so no run is ended from outside.
#include "platform/dos_services/execute.hpp"

#include "platform/web/page/page.hpp"

namespace dos_services {

ExecuteOutcome execute(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string parameter = arguments.empty() ? std::string() : arguments.front();
    const int code = kobalt_page_run(program.c_str(), parameter.c_str());
    if (code < 0) return {Answer::failed(FILE_NOT_FOUND), 0};
    return {Answer::ok(static_cast<std::uint16_t>(code)), 0};
}

}  // namespace dos_services
