#pragma once
// Orders of many entries by small integer keys, sorted a digit at a time (a stable counting
// sort per digit, from the last digit to the first) instead of compared pairwise: ordering
// hundreds of thousands of an expansion's terms by their factors' ranks is then a few linear
// passes.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace ob::sym {

// `order` sorted, stably, by digit(i), which is below `range`, of each entry i.
template <class Digit>
void sort_by_digit(std::vector<std::uint32_t>& order, std::uint32_t range, Digit digit) {
  std::vector<std::uint32_t> starts(static_cast<std::size_t>(range) + 1, 0);
  for (const std::uint32_t i : order) ++starts[digit(i) + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  std::vector<std::uint32_t> sorted(order.size());
  for (const std::uint32_t i : order) sorted[starts[digit(i)]++] = i;
  order.swap(sorted);
}

// `order` sorted, stably, by each entry's list of digits (below `range`, at most `longest` of
// them) compared lexicographically, a list that begins another one first. A digit at a time
// costs `longest` passes over the entries and the range; where that is many times the entries
// (a few long lists among many short ones, a range far beyond the entries) the lists are
// compared instead.
template <class Length, class DigitAt>
void sort_by_digit_lists(std::vector<std::uint32_t>& order, std::uint32_t range, std::uint32_t longest,
                         Length length, DigitAt digit_at) {
  constexpr std::uint64_t kPassesPerEntry = 32;
  const std::uint64_t entries = order.size();
  if (std::uint64_t{longest} * (entries + range) > kPassesPerEntry * entries) {
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      const std::uint32_t common = std::min(length(a), length(b));
      for (std::uint32_t j = 0; j < common; ++j) {
        if (digit_at(a, j) != digit_at(b, j)) return digit_at(a, j) < digit_at(b, j);
      }
      return length(a) < length(b);
    });
    return;
  }
  for (std::uint32_t j = longest; j-- > 0;) {
    // 0 stands for a list that has ended.
    sort_by_digit(order, range + 1, [&](std::uint32_t i) { return j < length(i) ? digit_at(i, j) + 1 : 0; });
  }
}

}  // namespace ob::sym
