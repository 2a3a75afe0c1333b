// seq[start:stop:step]: Python's slice with clamping. Bounds and steps may be anywhere in
// the 64-bit range; the walk is counted in unsigned arithmetic so nothing overflows.

#include <algorithm>

#include "runtime/convert.h"
#include "runtime/items.h"
#include "text/utf8.h"

namespace ob::rt {

namespace {

// The positions a slice takes from n items: first, then `count` - 1 more, each `stride`
// further on (backwards when `backwards`).
struct SliceWalk {
  std::uint64_t first = 0;
  std::uint64_t stride = 1;
  bool backwards = false;
  std::uint64_t count = 0;

  // Every position lies in [0, n): k * stride never exceeds the clamped span.
  std::size_t position(std::uint64_t k) const {
    return static_cast<std::size_t>(backwards ? first - k * stride : first + k * stride);
  }
};

// A given bound, made non-negative relative to the end and clamped to [low, high].
std::int64_t clamped_bound(std::int64_t bound, std::int64_t n, std::int64_t low, std::int64_t high) {
  if (bound < 0) bound += n;  // a negative plus a non-negative cannot overflow
  return std::clamp(bound, low, high);
}

Result<SliceWalk> slice_walk(std::size_t length, std::optional<std::int64_t> start,
                             std::optional<std::int64_t> stop, std::optional<std::int64_t> step) {
  const auto n = static_cast<std::int64_t>(length);
  std::int64_t by = step.value_or(1);
  if (by == 0) return PyError::value("slice step cannot be zero");
  SliceWalk walk;
  if (by < 0) {
    std::int64_t from = start ? clamped_bound(*start, n, -1, n - 1) : n - 1;
    std::int64_t to = stop ? clamped_bound(*stop, n, -1, n - 1) : -1;
    walk.backwards = true;
    walk.stride = 0 - static_cast<std::uint64_t>(by);  // the magnitude, 2**63 included
    if (from > to) {
      walk.first = static_cast<std::uint64_t>(from);
      walk.count = static_cast<std::uint64_t>(from - to - 1) / walk.stride + 1;
    }
  } else {
    std::int64_t from = start ? clamped_bound(*start, n, 0, n) : 0;
    std::int64_t to = stop ? clamped_bound(*stop, n, 0, n) : n;
    walk.stride = static_cast<std::uint64_t>(by);
    if (from < to) {
      walk.first = static_cast<std::uint64_t>(from);
      walk.count = static_cast<std::uint64_t>(to - from - 1) / walk.stride + 1;
    }
  }
  return walk;
}

ValueList taken_items(const ValueList& items, const SliceWalk& walk) {
  ValueList taken;
  taken.reserve(walk.count);
  for (std::uint64_t k = 0; k < walk.count; ++k) taken.push_back(items[walk.position(k)]);
  return taken;
}

PyResult str_slice(std::string_view text, std::optional<std::int64_t> start, std::optional<std::int64_t> stop,
                   std::optional<std::int64_t> step) {
  std::vector<std::string_view> chars;
  chars.reserve(text.size());
  text::for_each_code_point_text(text, [&](std::string_view ch) { chars.push_back(ch); });
  OB_TRY(SliceWalk walk, slice_walk(chars.size(), start, stop, step));
  std::string taken;
  for (std::uint64_t k = 0; k < walk.count; ++k) taken.append(chars[walk.position(k)]);
  return make_str(taken);
}

}  // namespace

PyResult value_slice(const PyValue& sequence, std::optional<std::int64_t> start,
                     std::optional<std::int64_t> stop, std::optional<std::int64_t> step) {
  switch (sequence.kind()) {
    case Kind::Str: return str_slice(sequence.as_str(), start, stop, step);
    case Kind::Tuple: {
      const ValueList& items = sequence.as_tuple();
      OB_TRY(SliceWalk walk, slice_walk(items.size(), start, stop, step));
      return make_tuple(taken_items(items, walk));
    }
    case Kind::List: {
      const ValueList& items = sequence.as_list();
      OB_TRY(SliceWalk walk, slice_walk(items.size(), start, stop, step));
      return make_list(taken_items(items, walk));
    }
    default: {  // a dict's keys, a set's members, or the not-iterable failure
      OB_TRY(ValueList items, value_to_list(sequence));
      OB_TRY(SliceWalk walk, slice_walk(items.size(), start, stop, step));
      return make_list(taken_items(items, walk));
    }
  }
}

}  // namespace ob::rt
