#include "platform/posix/errno_codes.hpp"

#include <array>
#include <cerrno>

namespace dos_services {
namespace {

struct Mapping {
    int errno_value;
    ErrorCode code;
};

constexpr std::array<Mapping, 14> ERRNO_TABLE{{
    {ENOENT, FILE_NOT_FOUND},
    {ENOTDIR, PATH_NOT_FOUND},
    {EMFILE, NO_HANDLE_LEFT},
    {ENFILE, NO_HANDLE_LEFT},
    {EACCES, ACCESS_DENIED},
    {EPERM, ACCESS_DENIED},
    {EROFS, ACCESS_DENIED},
    {EISDIR, ACCESS_DENIED},
    {EEXIST, ACCESS_DENIED},
    {ETXTBSY, ACCESS_DENIED},
    {EBADF, INVALID_HANDLE},
    {EINVAL, INVALID_ACCESS_CODE},
    {EXDEV, NOT_SAME_DEVICE},
    {ENAMETOOLONG, PATH_NOT_FOUND},
}};

}  // namespace

ErrorCode error_code_of(int errno_value) {
    for (const Mapping& m : ERRNO_TABLE) {
        if (m.errno_value == errno_value) return m.code;
    }
    return GENERAL_FAILURE;
}

}  // namespace dos_services
