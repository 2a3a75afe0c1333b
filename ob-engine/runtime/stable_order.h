#pragma once
// A stable sort whose comparison may fail.

#include <cstddef>
#include <functional>
#include <vector>

#include "runtime/error.h"

namespace ob::rt {

// Whether element i must come before element j (a strict order), or the comparison's failure.
using ComesBefore = std::function<Result<bool>(std::size_t i, std::size_t j)>;

// The stable order of elements 0 .. count - 1 as a permutation: insertion sort up to 20
// elements, merge sort above. The first failing comparison ends the sort with its error.
Result<std::vector<std::size_t>> stable_order(std::size_t count, const ComesBefore& before);

}  // namespace ob::rt
