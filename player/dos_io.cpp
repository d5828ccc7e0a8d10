/*
 * Wraps the DOS file calls so that a failure becomes a raised condition instead of a code to test.
 * OPEN fills in the handle and the open flag; READ, SKIP, WRITE and CLOSE refuse a file without
 * that flag. When an answer has carry set, its code goes through raise_for and condition_for to
 * choose the condition.
 */
#include "player/dos_io.hpp"

#include <array>

#include "platform/dos_services/files.hpp"

namespace DOS_IO {
namespace {

using conditions::Frame;
using conditions::raise;

struct CodeRow {
    std::uint16_t code;
    std::array<const Condition*, 5> by_operation;  // open, read, skip, write, close
};

constexpr std::array<CodeRow, 7> code_rows{{
    {1, {&MODE_ERROR, &DOS_ERROR, &MODE_ERROR, &DOS_ERROR, &DOS_ERROR}},
    {2, {&NAME_ERROR, &DOS_ERROR, &DOS_ERROR, &DOS_ERROR, &DOS_ERROR}},
    {3, {&NAME_ERROR, &DOS_ERROR, &DOS_ERROR, &DOS_ERROR, &DOS_ERROR}},
    {4, {&USE_ERROR, &DOS_ERROR, &DOS_ERROR, &DOS_ERROR, &DOS_ERROR}},
    {5, {&STATUS_ERROR, &STATUS_ERROR, &DOS_ERROR, &STATUS_ERROR, &DOS_ERROR}},
    {6, {&DOS_ERROR, &STATUS_ERROR, &STATUS_ERROR, &STATUS_ERROR, &STATUS_ERROR}},
    {12, {&MODE_ERROR, &DOS_ERROR, &DOS_ERROR, &DOS_ERROR, &DOS_ERROR}},
}};

// The default `where` is taken at the caller, so the condition carries the line inside OPEN or
// READ, not this one.
[[noreturn]] void raise_for(Operation op, const dos_services::Answer& answer, Here where = Here::current()) {
    raise(condition_for(op, answer.value), where);
}

}  // namespace

// The operation's value is the column, so the enum and the table must keep one order: code 2 is
// NAME_ERROR on open but DOS_ERROR on read. A code without a row, such as 7, gives DOS_ERROR.
const Condition& condition_for(Operation operation, std::uint16_t code) {
    for (const CodeRow& row : code_rows) {
        if (row.code == code) return *row.by_operation[static_cast<std::size_t>(operation)];
    }
    return DOS_ERROR;
}

void initialise(Here call) { const Frame frame{"DOS_IO", call}; }

bool IS_OPEN(const FILE_TYPE& FILE, Here call) {
    const Frame frame{"DOS_IO.IS_OPEN", call};
    return FILE.OPENED;
}

void OPEN(FILE_TYPE& FILE, std::string_view NAME, Here call) {
    const Frame frame{"DOS_IO.OPEN", call};
    if (FILE.OPENED) raise(USE_ERROR);
    std::array<char, NAME_BUFFER> dos_name{};
    // The name and its NUL must fit positions 1 .. 128.
    conditions::check_range<std::size_t>(NAME.size() + 1, 1, NAME_BUFFER);
    // A name of 127 characters still leaves the last place for the NUL; one of 128 has already
    // raised CONSTRAINT_ERROR.
    NAME.copy(dos_name.data(), NAME.size());
    dos_name[NAME.size()] = '\0';
    const dos_services::Answer answer = dos_services::open_file(dos_name.data(), dos_services::Access::read_only);
    if (answer.carry) raise_for(Operation::open, answer);
    // Set only after success, so a failed OPEN leaves FILE closed.
    FILE = FILE_TYPE{answer.value, true};
}

BYTE_COUNT READ(const FILE_TYPE& FILE, void* BUFFER, BYTE_COUNT COUNT, Here call) {
    const Frame frame{"DOS_IO.READ", call};
    if (!FILE.OPENED) raise(STATUS_ERROR);
    if (COUNT == 0) return 0;
    const dos_services::Answer answer = dos_services::read(FILE.HANDLE, BUFFER, COUNT);
    if (answer.carry) raise_for(Operation::read, answer);
    return answer.value;
}

void SKIP(const FILE_TYPE& FILE, BYTE_COUNT DISTANCE, Here call) {
    const Frame frame{"DOS_IO.SKIP", call};
    // A closed object has no handle worth passing on.
    if (!FILE.OPENED) raise(STATUS_ERROR);
    const dos_services::Answer answer = dos_services::skip_forward(FILE.HANDLE, DISTANCE);
    if (answer.carry) raise_for(Operation::skip, answer);
}

BYTE_COUNT WRITE(const FILE_TYPE& FILE, const void* BUFFER, BYTE_COUNT COUNT, Here call) {
    const Frame frame{"DOS_IO.WRITE", call};
    if (!FILE.OPENED) raise(STATUS_ERROR);
    // DOS takes a write of zero bytes as an order to cut the file at its current position, so none
    // is passed on.
    if (COUNT == 0) return 0;
    const dos_services::Answer answer = dos_services::write(FILE.HANDLE, BUFFER, COUNT);
    if (answer.carry) raise_for(Operation::write, answer);
    return answer.value;
}

void CLOSE(FILE_TYPE& FILE, Here call) {
    const Frame frame{"DOS_IO.CLOSE", call};
    if (!FILE.OPENED) raise(STATUS_ERROR);
    // Cleared before the call: even when the close fails and raises, the object counts as closed,
    // and a second CLOSE raises STATUS_ERROR.
    FILE.OPENED = false;
    const dos_services::Answer answer = dos_services::close(FILE.HANDLE);
    if (answer.carry) raise_for(Operation::close, answer);
}

}  // namespace DOS_IO
