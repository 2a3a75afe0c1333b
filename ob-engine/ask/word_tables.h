#pragma once
// The reader's fixed word tables are arrays of words, each asked whether it holds a word.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace ob::ask {

template <std::size_t N>
bool in_table(const std::array<std::string_view, N>& table, std::string_view word) {
  return std::find(table.begin(), table.end(), word) != table.end();
}

}  // namespace ob::ask
