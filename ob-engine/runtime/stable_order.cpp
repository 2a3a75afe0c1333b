#include "runtime/stable_order.h"

#include <algorithm>
#include <numeric>

namespace ob::rt {

namespace {

constexpr std::size_t kInsertionSortLimit = 20;

using Index = std::size_t;
using Iterator = std::vector<Index>::iterator;

// Each element moves left past the elements it comes strictly before, so equal ones keep
// their order.
Status insertion_sort(Iterator first, Iterator last, const ComesBefore& before) {
  for (Iterator current = first; current != last; ++current) {
    Index moving = *current;
    Iterator hole = current;
    while (hole != first) {
      OB_TRY(bool earlier, before(moving, *(hole - 1)));
      if (!earlier) break;
      *hole = *(hole - 1);
      --hole;
    }
    *hole = moving;
  }
  return Ok{};
}

// Merges the sorted halves [first, middle) and [middle, last); on a tie the left one wins.
Status merge_halves(Iterator first, Iterator middle, Iterator last, std::vector<Index>& buffer,
                    const ComesBefore& before) {
  buffer.assign(first, middle);
  auto left = buffer.begin();
  Iterator right = middle;
  Iterator out = first;
  while (left != buffer.end() && right != last) {
    OB_TRY(bool right_first, before(*right, *left));
    *out++ = right_first ? *right++ : *left++;
  }
  std::copy(left, buffer.end(), out);  // what is left of the right half is already in place
  return Ok{};
}

Status merge_sort(Iterator first, Iterator last, std::vector<Index>& buffer, const ComesBefore& before) {
  auto size = static_cast<std::size_t>(last - first);
  if (size <= kInsertionSortLimit) return insertion_sort(first, last, before);
  Iterator middle = first + static_cast<std::ptrdiff_t>(size / 2);
  OB_CHECK(merge_sort(first, middle, buffer, before));
  OB_CHECK(merge_sort(middle, last, buffer, before));
  return merge_halves(first, middle, last, buffer, before);
}

}  // namespace

Result<std::vector<std::size_t>> stable_order(std::size_t count, const ComesBefore& before) {
  std::vector<Index> order(count);
  std::iota(order.begin(), order.end(), Index{0});
  std::vector<Index> buffer;
  buffer.reserve(count / 2 + 1);
  OB_CHECK(merge_sort(order.begin(), order.end(), buffer, before));
  return order;
}

}  // namespace ob::rt
