// A built program with another show in it: its show block (found by its
// mark, checked by its length) replaced, every other byte as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "launcher/show_block.hpp"

namespace maker::show {

// Where the program's show block starts. A Refusal naming `program` when
// the mark is not there, is there twice, or the block's length or layout
// is not this maker's.
std::size_t find_show_block(std::span<const std::uint8_t> bytes, const std::string& program);

// The program's bytes with `block` in place of its show block.
std::vector<std::uint8_t> with_show_block(std::span<const std::uint8_t> bytes, const launcher::ShowBlockBytes& block,
                                          const std::string& program);

}  // namespace maker::show
