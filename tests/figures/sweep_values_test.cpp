// Sweep ranges, sample values, their visiting order and the inputs rewritten with a sample.

#include "figures/sampling/sweep_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "figures/document/text_width.h"
#include "figures/plot/plot_axes.h"

namespace ob::figures {
namespace {

// A candidate with only its name, label and value set. Other fields keep their defaults, so a test
// that sets one more of them shows the effect of that one alone.
SweepCandidate plain(double v) {
  SweepCandidate c;
  c.name = "x";
  c.label = "x";
  c.value = v;
  return c;
}

// The same candidate marked as a whole quantity, for which the range and the samples keep to whole
// numbers.
SweepCandidate integer(double v) {
  SweepCandidate c = plain(v);
  c.integer = true;
  return c;
}

// A plain value is swept three quarters of its size to either side: 4 gives 4 - 3 = 1 to 4 + 3 =
// 7, and -4 gives -7 to -1. Zero has no size of its own and takes 1 as its scale.
TEST(FigureSweepRange, RulesAndBounds) {
  struct Case {
    SweepCandidate c;
    double lo;
    double hi;
  };
  // The upper bound 1 lies below the low end 5 - 3.75 = 1.25. The expected range is then one wide
  // from that low end, 1.25 to 2.25, so it is neither empty nor reversed.
  SweepCandidate bounded = plain(5);
  bounded.has_upper = true;
  bounded.upper = 1;
  // Eight steps to either side of the value: 1 - 8 * 0.5 = -3 and 1 + 8 * 0.5 = 5.
  SweepCandidate stepped = plain(1);
  stepped.stepped = true;
  stepped.step = 0.5;
  // One decade to either side of the value: 2 / 10 = 0.2 to 2 * 10 = 20.
  SweepCandidate decades = plain(2);
  decades.range_kind = RangeKind::Decades;
  // A symmetric range reaches three times the scale to either side of zero, so a zero value on the
  // scale 1 gives -3 to 3.
  SweepCandidate symmetric = plain(0);
  symmetric.range_kind = RangeKind::Symmetric;
  // A zero entry is varied on the scale of its input's largest entry; an input of zeros alone, or
  // a whole quantity, on 1.
  SweepCandidate small_entry = plain(0);
  small_entry.kind = CandidateKind::Entry;
  // The largest entry is taken by magnitude: -0.003 sets the scale 0.003, which gives ±0.003 here
  // and ±0.009 for the symmetric copy below.
  small_entry.entries = {0, 0.001, -0.002, -0.003};
  SweepCandidate small_symmetric = small_entry;
  small_symmetric.range_kind = RangeKind::Symmetric;
  SweepCandidate large_entry = small_entry;
  large_entry.entries = {1, 2e4, 0};
  large_entry.entry_index = 2;
  SweepCandidate zero_entries = small_entry;
  zero_entries.entries = {0, 0};
  const Case cases[] = {
      {plain(0), -1, 1},
      {plain(4), 1, 7},
      {plain(-4), -7, -1},
      {bounded, 1.25, 2.25},
      {integer(3), 0, 7},
      {integer(12), -8, 32},
      {integer(-3), -7, 1},
      {stepped, -3, 5},
      {decades, 0.2, 20},
      {symmetric, -3, 3},
      {small_entry, -0.003, 0.003},
      {small_symmetric, -0.009, 0.009},
      {large_entry, -2e4, 2e4},
      {zero_entries, -1, 1},
  };
  for (const Case& c : cases) {
    const auto [lo, hi] = fig_sweep_range(c.c);
    EXPECT_DOUBLE_EQ(lo, c.lo) << c.c.value;
    EXPECT_DOUBLE_EQ(hi, c.hi) << c.c.value;
  }
}

// The count asked for is not always the count returned: whole and stepped quantities give fewer
// samples when their values run out, and the user's own value adds one where the grid misses it.
TEST(FigureSampleValues, CountsStridesAndTheUsersValue) {
  const std::vector<double> zero = fig_sample_values(plain(0), 41);
  EXPECT_EQ(zero.size(), 41u);
  // The middle of 41 samples over -1 to 1 has to be exactly 0, the user's value. A rounding
  // residue there would fail this comparison.
  EXPECT_EQ(zero[20], 0.0);
  EXPECT_EQ(fig_sample_values(integer(3), 41), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
  // The range -8 to 32 holds 41 whole numbers, too many for 29 samples, so the stride becomes 2
  // and 21 remain. The value 12 is still met, as -8 + 2 * 10. With room for 41 the stride is 1
  // again.
  const std::vector<double> twelve = fig_sample_values(integer(12), 29);
  EXPECT_EQ(twelve.size(), 21u);
  EXPECT_EQ(twelve.front(), -8);
  EXPECT_EQ(twelve.back(), 32);
  EXPECT_EQ(fig_sample_values(integer(12), 41).size(), 41u);

  SweepCandidate stepped = plain(1);
  stepped.stepped = true;
  stepped.step = 0.5;
  // From -3 to 5 in steps of 0.5 there are 17 values, which fit in 41. With room for 5 the step is
  // kept and the range shrinks around the value 1, two steps to either side.
  EXPECT_EQ(fig_sample_values(stepped, 41).size(), 17u);
  EXPECT_EQ(fig_sample_values(stepped, 5), (std::vector<double>{0, 0.5, 1, 1.5, 2}));

  SweepCandidate decades = plain(2);
  decades.range_kind = RangeKind::Decades;
  // Spaced by equal ratios, the middle sample is 0.2 * 10 = 2, the user's value, so no extra one
  // is added. Equal differences would miss 2 and give 42.
  EXPECT_EQ(fig_sample_values(decades, 41).size(), 41u);

  SweepCandidate listed = plain(2);
  // NaN is dropped from a given list. The value 2 is not in it, so it is added and the result is
  // sorted; once the value is 3, already listed, the list keeps its given order 3, 1.
  listed.explicit_values = std::vector<double>{3, NAN, 1};
  EXPECT_EQ(fig_sample_values(listed, 5), (std::vector<double>{1, 2, 3}));
  listed.value = 3;
  EXPECT_EQ(fig_sample_values(listed, 5), (std::vector<double>{3, 1}));

  const std::vector<double> appended = fig_sample_values(plain(4), 8);
  EXPECT_EQ(appended.size(), 9u);  // 4 is not among 1 + 6k/7
  EXPECT_TRUE(std::is_sorted(appended.begin(), appended.end()));
}

// Both ends come first, then the middle, then the middles of the gaps left, from left to right. A
// sweep cut short after some samples has therefore still covered its whole range coarsely.
TEST(FigureSampleOrder, CoarseToFine) {
  EXPECT_EQ(fig_sample_order(0), std::vector<std::size_t>{});
  EXPECT_EQ(fig_sample_order(1), (std::vector<std::size_t>{0}));
  EXPECT_EQ(fig_sample_order(2), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(fig_sample_order(3), (std::vector<std::size_t>{0, 2, 1}));
  EXPECT_EQ(fig_sample_order(5), (std::vector<std::size_t>{0, 4, 2, 1, 3}));
  EXPECT_EQ(fig_sample_order(9), (std::vector<std::size_t>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
  // 41 samples do not halve evenly down to single steps. Sorted, the order must read 0, 1, 2 and
  // so on, since an index repeated or skipped would shift those after it.
  std::vector<std::size_t> order = fig_sample_order(41);
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
}

TEST(FigureRewrittenInputs, TextsOfEveryKindOfQuantity) {
  const core::RequestInputs inputs = {{"A", core::InputValue::text("1 2; 3 4")},
                                      {"b", core::InputValue::text("1, 2")},
                                      {"t", core::InputValue::text("5 ms")},
                                      {"n", core::InputValue::integer(2)},
                                      {"s", core::InputValue::text("order 2 filter")}};
  // Rewrites the inputs with x in place of the candidate's quantity and returns the text of the
  // input the candidate names. The candidate's name must therefore match one of the inputs above.
  auto text_of = [&](const SweepCandidate& c, double x) {
    for (const auto& [name, value] : fig_inputs_with_value(inputs, c, x)) {
      if (name == c.name) return value.as_text();
    }
    return std::string("missing");
  };
  // Entries are counted from 0 along the rows: index 2 with two columns is row 2 / 2 = 1 and
  // column 2 % 2 = 0, labelled from 1 as A[2,1]. The text is written anew from the entries, so
  // untouched ones also change form, from 1 to 1.0.
  SweepCandidate matrix;
  matrix.kind = CandidateKind::Entry;
  matrix.matrix = true;
  matrix.column_count = 2;
  matrix.name = "A";
  matrix.entries = {1, 2, 3, 4};
  matrix.entry_index = 2;
  EXPECT_EQ(text_of(matrix, 5), "1.0 2.0; 5.0 4.0");
  EXPECT_EQ(fig_entry_label(matrix), "A[2,1]");

  SweepCandidate vector;
  vector.kind = CandidateKind::Entry;
  vector.name = "b";
  vector.entries = {1, 2};
  vector.entry_index = 1;
  EXPECT_EQ(text_of(vector, 2.5), "1.0, 2.5");
  EXPECT_EQ(fig_entry_label(vector), "b[2]");

  // The sample is in the unit the user typed, so 0.25 is written as 0.25 ms without conversion.
  // The label comes from the name t, not from the label x that plain() sets.
  SweepCandidate timed = plain(5);
  timed.name = "t";
  timed.typed_unit = "ms";
  EXPECT_EQ(text_of(timed, 0.25), "0.25 ms");
  EXPECT_EQ(fig_entry_label(timed), "t");

  SweepCandidate count = integer(2);
  count.name = "n";
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would give
  // 2 and -2.
  EXPECT_EQ(text_of(count, 2.5), "3");
  EXPECT_EQ(text_of(count, -2.5), "-3");

  SweepCandidate inside = integer(2);
  inside.name = "s";
  inside.text = "order 2 filter";
  // The number occupies the characters from 6 up to but not including 7, after the six of "order
  // ". Only these are replaced, and the words around them stay as typed.
  inside.text_start = 6;
  inside.text_end = 7;
  EXPECT_EQ(text_of(inside, 4), "order 4 filter");
  EXPECT_EQ(fig_entry_label(inside), "the number in s");

  const core::RequestInputs rewritten = fig_inputs_with_value(inputs, count, 7);
  EXPECT_EQ(rewritten[0].second.as_text(), "1 2; 3 4");  // every other input as it was
  EXPECT_EQ(rewritten.size(), inputs.size());
}

TEST(FigureSweepNames, AxisTitlesDisplayNamesAndSeriesValues) {
  SweepCandidate c = plain(1);
  c.label = "gain";
  // The unit "1" marks a quantity without dimension and is left out of the title. The label's
  // first letter is made a capital.
  c.unit = "1";
  EXPECT_EQ(fig_input_axis_title(c, kXTitleRoom), "Gain");
  c.unit = "rad/s";
  EXPECT_EQ(fig_input_axis_title(c, kXTitleRoom), "Gain (rad/s)");

  // A long label is cut by its drawn width, before the part that names the entry: two entries of
  // one input keep two axis titles and two figure titles.
  SweepCandidate second = c;
  c.label = "denominator of G(s) (exactly one complex pole pair), entry 2";
  // The tail is counted in characters from the label's end, with its comma and blank: ", entry 2"
  // has 9. A wrong count would cut into the entry's name or keep part of the text before it.
  c.label_tail = 9;
  second.label = "denominator of G(s) (exactly one complex pole pair), entry 3";
  second.label_tail = 9;
  for (const double room : {kXTitleRoom, kYTitleRoom, 200.0}) {
    const std::string title = fig_input_axis_title(c, room);
    EXPECT_TRUE(title.ends_with("\u2026, entry 2 (rad/s)")) << title;
    EXPECT_LE(fig_text_width(title, TextFace::Bold, kAxisTitleSize), room) << title;
    EXPECT_NE(title, fig_input_axis_title(second, room));
  }
  // Here the limit counts characters, not drawn width: 18 of the label, 3 dots and the tail of 9
  // make 30. The second label has 60 and stays whole under a limit of 80.
  EXPECT_EQ(fig_candidate_label(c, 30), "denominator of G(s..., entry 2");
  EXPECT_EQ(fig_candidate_label(second, 80), second.label);
  // A title names the entry first, of its input in words; an input named by its symbol takes no
  // article.
  EXPECT_EQ(fig_candidate_words(c, 30), "entry 2 of the denominator of G(s) (exactl...");
  SweepCandidate by_symbol = c;
  by_symbol.name = "C";
  by_symbol.label = "C, row 1 column 2";
  by_symbol.label_tail = 16;
  EXPECT_EQ(fig_candidate_words(by_symbol, 50), "row 1 column 2 of C");
  by_symbol.label = "loop gain";
  by_symbol.label_tail = 0;
  EXPECT_EQ(fig_candidate_words(by_symbol, 50), "loop gain");

  // A display name is the meaning where there is one, else the output's name, and a name absent
  // from the answer is returned as given. A series has a number only for a numeric output or
  // entry: the empty entry 1, the index 2 past the end and the string give none.
  const AnswerValues values = {{"K", "", "gain", json::Value::number("2")},
                               {"p", "", "", json::Value::array({json::Value::number("1"), json::Value()})},
                               {"s", "", "", json::Value::string("x")}};
  EXPECT_EQ(fig_output_display_name(values, "K"), "gain");
  EXPECT_EQ(fig_output_display_name(values, "p"), "p");
  EXPECT_EQ(fig_output_display_name(values, "q"), "q");
  EXPECT_EQ(fig_series_value(values, {"K", std::nullopt}), 2.0);
  EXPECT_EQ(fig_series_value(values, {"p", 0}), 1.0);
  EXPECT_FALSE(fig_series_value(values, {"p", 1}));
  EXPECT_FALSE(fig_series_value(values, {"p", 2}));
  EXPECT_FALSE(fig_series_value(values, {"s", std::nullopt}));
}

}  // namespace
}  // namespace ob::figures
