/*
 * Carries one varied quantity from its range to a rewritten request, and reads the sample's answer
 * back. The range is built around the user's value and cut to the bounds, then filled with samples
 * that are made to include that value; the visiting order is a list of indices into them. Each
 * sample becomes text in a copy of the inputs, so the user's own request stays unchanged. On the
 * way back, outputs are looked up by symbol and entry, and list entries are matched to the user's
 * own answer. No state is kept between calls.
 */
#include "figures/sampling/sweep_values.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "figures/document/text_width.h"
#include "figures/plot/plot_axes.h"
#include "figures/reading/value_readers.h"
#include "runtime/text_forms.h"
#include "text/utf8.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostExplicitValues = 64;

// The range before the bounds are applied. The order of the tests decides: a step comes before the
// range kind, and the range kind before the integer rule.
std::pair<double, double> unbounded_range(const SweepCandidate& c) {
  const double v = c.value;
  if (c.stepped) return {v - 8 * c.step, v + 8 * c.step};
  // A value of zero or below has no decades around it and falls through to the rules further down.
  if (c.range_kind == RangeKind::Decades && v > 0) return {v / 10, v * 10};
  if (c.range_kind == RangeKind::Symmetric) {
    // For 5 this gives -5 to 15; for 0, three times the zero scale on each side.
    const double a = v == 0 ? 3 * fig_zero_value_scale(c) : 2 * std::fabs(v);
    return {v - a, v + a};
  }
  if (c.integer && v >= 10) return {v - 20, v + 20};
  if (c.integer) {
    // For 3 the reach is max(ceil(2.25), 4) = 4, giving 0 to 7, and for -6 it is 5, giving -11 to
    // -1. A value that is not negative is kept from going below 0.
    const double a = std::max(std::ceil(0.75 * std::fabs(v)), 4.0);
    return {v < 0 ? v - a : std::max(v - a, 0.0), v + a};
  }
  // The min and max put the ends in order for a negative value: -4 gives -7 to -1. The range never
  // crosses zero, so the sign of the quantity stays.
  if (v != 0) return {std::min(0.25 * v, 1.75 * v), std::max(0.25 * v, 1.75 * v)};
  const double s = fig_zero_value_scale(c);
  return {-s, s};
}

std::vector<double> raw_sample_values(const SweepCandidate& c, std::size_t count, double lo, double hi) {
  std::vector<double> values;
  if (c.explicit_values) {
    // Explicit values keep their given order and are neither cut to the range nor limited by the
    // count. Values that are not finite are dropped and do not use up the limit.
    for (double x : *c.explicit_values) {
      if (std::isfinite(x) && values.size() < kMostExplicitValues) values.push_back(x);
    }
  } else if (c.stepped) {
    // Between 1 and 8 steps on each side, 8 being as far as the stepped range reaches. The step l
    // = 0 hits the user's value exactly.
    const long long h = std::max<long long>(std::min<long long>(static_cast<long long>(count / 2), 8), 1);
    for (long long l = -h; l <= h; ++l) {
      const double x = c.value + static_cast<double>(l) * c.step;
      if (lo <= x && x <= hi) values.push_back(x);
    }
  } else if (c.integer) {
    // n is how many whole numbers the range holds, and the stride is rounded up so that no more
    // than `count` are taken. For 0 to 32 with a count of 10, n = 33, the stride is 4 and the nine
    // values 0, 4, ..., 32 result.
    const double n = std::floor(hi - lo) + 1;
    const double stride = std::max(std::ceil(n / static_cast<double>(count)), 1.0);
    const double k_end = std::ceil(n / stride);
    for (double k = 0; k < k_end; ++k) values.push_back(lo + k * stride);
  } else if (c.range_kind == RangeKind::Decades && lo > 0) {
    // Equal ratios instead of equal distances: 0.2 to 20 with a count of 3 gives 0.2, 2, 20. Here
    // and in the even spacing below the count must be at least 2, because it is divided by count -
    // 1.
    for (std::size_t i = 0; i < count; ++i) {
      values.push_back(lo * std::pow(hi / lo, static_cast<double>(i) / static_cast<double>(count - 1)));
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      values.push_back(lo + static_cast<double>(i) * (hi - lo) / static_cast<double>(count - 1));
    }
  }
  return values;
}

std::string whole_text(double x) {
  return std::to_string(fig_round_half_away(x));
}

// Writes the whole list again with one entry replaced, without brackets: a vector as "a, b, c",
// and a matrix of two columns as "a b; c d".
std::string entries_text(const SweepCandidate& c, double x) {
  std::vector<double> entries = c.entries;
  if (c.entry_index < entries.size()) entries[c.entry_index] = x;
  const std::size_t columns = std::max<std::size_t>(c.column_count, 1);
  std::string text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) text += !c.matrix ? ", " : i % columns == 0 ? "; " : " ";
    text += rt::float_repr(entries[i]);
  }
  return text;
}

std::string rewritten_text(const SweepCandidate& c, double x) {
  // Must be tested before the integer case, since a number found in a text is marked integer as
  // well and its surrounding words would be lost. Sampling 15 in "order 12 loop" gives "order 15
  // loop".
  if (c.text) return c.text->substr(0, c.text_start) + whole_text(x) + c.text->substr(c.text_end);
  if (c.kind == CandidateKind::Entry) return entries_text(c, x);
  if (c.integer) return whole_text(x);
  std::string text = rt::float_repr(x);
  if (!c.typed_unit.empty()) text += " " + c.typed_unit;
  return text;
}

}  // namespace

// The entries 0, 0.002 and 0.005 give 0.005, so the zero entry is swept from -0.005 to 0.005. A
// list of zeros falls back to 1, which keeps the range from having no width.
double fig_zero_value_scale(const SweepCandidate& c) {
  if (c.kind != CandidateKind::Entry) return 1;
  double largest = 0;
  for (double e : c.entries) {
    if (std::isfinite(e)) largest = std::max(largest, std::fabs(e));
  }
  return largest > 0 && std::isfinite(largest) ? largest : 1;
}

std::pair<double, double> fig_sweep_range(const SweepCandidate& c) {
  auto [lo, hi] = unbounded_range(c);
  if (c.has_lower) lo = std::max(lo, c.lower);
  if (c.has_upper) hi = std::min(hi, c.upper);
  // The bounds can leave a single point or cross the range over; this gives it a width again, so
  // an integer range of 3 to 3 becomes 3 to 7.
  if (lo >= hi) hi = lo + (c.integer ? 4 : 1);
  return {lo, hi};
}

std::vector<double> fig_sample_values(const SweepCandidate& c, std::size_t count) {
  const auto [lo, hi] = fig_sweep_range(c);
  std::vector<double> values = raw_sample_values(c, count, lo, hi);
  // The grid may step over the user's value: 3 in the range 0 to 7 with a count of 4 is sampled at
  // 0, 2, 4, 6 and then gains the 3. The result can thus hold one value more than asked for.
  if (std::none_of(values.begin(), values.end(), [&](double x) { return fig_is_users_value(x, c.value); })) {
    values.push_back(c.value);
    fig_sort_ascending(values);
  }
  return values;
}

// Takes both ends first and then halves the intervals breadth first, so stopping early still
// leaves samples spread over the whole range. For n = 5 the order is 0, 4, 2, 1, 3, and each index
// comes once.
std::vector<std::size_t> fig_sample_order(std::size_t n) {
  std::vector<std::size_t> order;
  if (n == 0) return order;
  order.push_back(0);
  if (n > 1) order.push_back(n - 1);
  std::deque<std::pair<std::size_t, std::size_t>> queue{{0, n - 1}};
  while (!queue.empty()) {
    const auto [lo, hi] = queue.front();
    queue.pop_front();
    const std::size_t m = (lo + hi) / 2;
    // The ends are neighbours or the same index, so nothing lies between them; this is what ends
    // the loop.
    if (m == lo || m == hi) continue;
    order.push_back(m);
    queue.emplace_back(lo, m);
    queue.emplace_back(m, hi);
  }
  return order;
}

core::RequestInputs fig_inputs_with_value(const core::RequestInputs& inputs, const SweepCandidate& c,
                                          double x) {
  core::RequestInputs copy = inputs;
  const std::string text = rewritten_text(c, x);
  for (auto& [name, value] : copy) {
    // The sample is stored as text whatever form the input had. A name that is not among the
    // inputs leaves the copy as it was.
    if (name == c.name) value = core::InputValue::text(text);
  }
  return copy;
}

std::string fig_entry_label(const SweepCandidate& c) {
  if (c.text) return "the number in " + c.name;
  if (c.kind == CandidateKind::Whole) return c.name;
  if (c.matrix) {
    const std::size_t columns = std::max<std::size_t>(c.column_count, 1);
    return c.name + "[" + std::to_string(c.entry_index / columns + 1) + "," +
           std::to_string(c.entry_index % columns + 1) + "]";
  }
  return c.name + "[" + std::to_string(c.entry_index + 1) + "]";
}

namespace {

// Splits the label into its name and the part naming an entry. Both are views into the candidate's
// label, so the candidate must outlive them.
std::pair<std::string_view, std::string_view> label_parts(const SweepCandidate& c) {
  const std::string_view label = c.label;
  const std::size_t tail = std::min(c.label_tail, label.size());
  return {label.substr(0, label.size() - tail), label.substr(label.size() - tail)};
}

}  // namespace

std::string fig_candidate_label(const SweepCandidate& c, std::size_t most) {
  const auto [head, tail] = label_parts(c);
  const std::size_t tail_count = text::code_point_count(tail);
  if (text::code_point_count(c.label) <= most) return c.label;
  // The tail is set aside first and the head gets the rest, counted in code points: with 20
  // allowed and ", entry 2" taking 9, the head may have 11. It is given at least 3, even if the
  // tail then takes the label past the limit.
  return fig_truncate_text(head, std::max<std::size_t>(most, tail_count + 3) - tail_count) +
         std::string(tail);
}

std::string fig_candidate_words(const SweepCandidate& c, std::size_t most) {
  const auto [head, tail] = label_parts(c);
  // The limit is spent on the head alone; a label without an entry part is cut like any other.
  if (tail.empty()) return fig_candidate_label(c, most);
  return fig_entry_of(tail, fig_truncate_text(head, most), head == c.name);
}

std::string fig_input_axis_title(const SweepCandidate& c, double room) {
  const auto [head, tail] = label_parts(c);
  return fig_fit_text_keeping_end(fig_capitalize(head), std::string(tail) + fig_unit_part(c.unit),
                                  TextFace::Bold, kAxisTitleSize, room);
}

std::string fig_output_display_name(const AnswerValues& values, std::string_view symbol) {
  const AnswerValue* found = fig_find_value(values, symbol);
  if (found == nullptr) return std::string(symbol);
  return found->meaning.empty() ? found->symbol : found->meaning;
}

std::optional<double> fig_series_value(const AnswerValues& values, const OutputRef& ref) {
  const AnswerValue* found = fig_find_value(values, ref.symbol);
  if (found == nullptr) return std::nullopt;
  if (!ref.entry) return fig_finite_number(found->value);
  // The entry index counts from 0 and may lie past the end of a sample's shorter list.
  if (!found->value.is_array() || found->value.items().size() <= *ref.entry) return std::nullopt;
  return fig_finite_number(found->value.items()[*ref.entry]);
}

SeriesReading fig_read_series(const AnswerValues& user, const AnswerValues& sample, const OutputRef& ref) {
  const AnswerValue* found = fig_find_value(sample, ref.symbol);
  if (!ref.entry || found == nullptr || !found->value.is_array()) return {fig_series_value(sample, ref), 0};
  const json::Array& items = found->value.items();
  const AnswerValue* own = fig_find_value(user, ref.symbol);
  if (own == nullptr || !own->value.is_array() || !fig_names_coefficients(own->meaning))
    return {fig_series_value(sample, ref), items.size()};
  const std::size_t own_length = own->value.items().size();
  if (*ref.entry >= own_length) return {};
  // Coefficients are matched by power, counted from the end of the list. If the user's list has
  // three and the sample's two, entry 0 is power 2, which the sample lacks and which reads as 0,
  // while entry 1 is power 1 and reads the sample's first item.
  const std::size_t power = own_length - 1 - *ref.entry;
  if (power >= items.size()) return {0.0, 0};
  return {fig_finite_number(items[items.size() - 1 - power]), 0};
}

namespace {

bool is_whole_number(const json::Value& number) {
  if (!number.is_number()) return false;
  std::string_view text = number.number_text();
  // Judged by the written digits and not by the value: "-2" is whole, "2.0" and "2e3" are not.
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool fig_series_is_whole(const AnswerValues& values, const OutputRef& ref) {
  const AnswerValue* found = fig_find_value(values, ref.symbol);
  if (found == nullptr) return false;
  const json::Value* number = &found->value;
  if (ref.entry) {
    if (!found->value.is_array() || found->value.items().size() <= *ref.entry) return false;
    number = &found->value.items()[*ref.entry];
  }
  return is_whole_number(*number);
}

// A list of three, the count 2 and the value 0.5 give "[3]2;;". A number that is not a count adds
// only its separator, so the shape stays the same while it varies.
std::string fig_answer_shape(const AnswerValues& values) {
  std::string shape;
  for (const AnswerValue& v : values) {
    if (v.value.is_array())
      shape += "[" + std::to_string(v.value.items().size()) + "]";
    else if (is_whole_number(v.value))
      shape += std::string(v.value.number_text()) + ";";
    else
      shape += ";";
  }
  return shape;
}

// The tolerance absorbs the rounding of computed grid points. It is relative, about 5e-12 for 5,
// and the small floor means that practically only 0 matches 0.
bool fig_is_users_value(double x, double v) {
  return std::fabs(x - v) <= std::max(std::fabs(v), 1e-300) * 1e-12;
}

long long fig_round_half_away(double x) {
  if (std::isnan(x)) return 0;
  const double rounded = std::round(x);
  // The literal rounds to 2^63 as a double, so the test catches every value too large for the
  // cast, which would be undefined. NaN is taken out earlier because it would pass both
  // comparisons.
  if (rounded >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
  if (rounded <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
  return static_cast<long long>(rounded);
}

// The values must hold no NaN, which has no place in the order that sorting relies on.
void fig_sort_ascending(std::vector<double>& values) {
  std::stable_sort(values.begin(), values.end());
}

}  // namespace ob::figures
