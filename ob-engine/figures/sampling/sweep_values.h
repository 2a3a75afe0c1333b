#pragma once
// What every figure that varies one quantity shares: its range around the user's value, the
// sample values and the coarse-to-fine order of visiting them, the request's inputs rewritten
// with a sampled value, and the names and read-backs of titles and captions.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/request_inputs.h"
#include "figures/reading/answer_values.h"
#include "figures/reading/figure_context.h"
#include "figures/reading/wording.h"

namespace ob::figures {

std::pair<double, double> fig_sweep_range(const SweepCandidate& candidate);
// How far a quantity whose value is 0 is varied for one unit of its range: an entry of a list or
// matrix is varied on the scale of the input it belongs to (its largest entry), so that entries
// written in thousandths are not swept over whole units; any other quantity by 1.
double fig_zero_value_scale(const SweepCandidate& candidate);
std::vector<double> fig_sample_values(const SweepCandidate& candidate, std::size_t count);
std::vector<std::size_t> fig_sample_order(std::size_t n);
core::RequestInputs fig_inputs_with_value(const core::RequestInputs& inputs, const SweepCandidate& candidate,
                                          double x);
std::string fig_entry_label(const SweepCandidate& candidate);
// The candidate's label cut to `most` characters, or fitted to an axis title's `room`: the cut
// never reaches the part that names its entry, so two entries of one input keep two names.
std::string fig_candidate_label(const SweepCandidate& candidate, std::size_t most);
// The candidate named in words for a title: "entry 2 of the output vector", "loop gain"; a name
// longer than `most` characters cut before the entry part.
std::string fig_candidate_words(const SweepCandidate& candidate, std::size_t most);
std::string fig_input_axis_title(const SweepCandidate& candidate, double room);
std::string fig_output_display_name(const AnswerValues& values, std::string_view symbol);
std::optional<double> fig_series_value(const AnswerValues& values, const OutputRef& ref);
// One output of a sample read as the user's own answer names it. Entry k of a list is what it is
// in the user's list: in a polynomial's coefficients the entry of the same power (a power the
// sample's shorter list lacks has the coefficient 0); in any other list entry k, with the list's
// length, since entry k of a list of another length is another item and no curve joins the two.
struct SeriesReading {
  std::optional<double> value;
  std::size_t length = 0;  // of the sample's list; 0 for a whole output or a polynomial
};
SeriesReading fig_read_series(const AnswerValues& user, const AnswerValues& sample, const OutputRef& ref);
// Whether the output is a whole number as the answer writes it ("2", not "2.0"): a count.
bool fig_series_is_whole(const AnswerValues& values, const OutputRef& ref);
// The shape of an answer: the length of each list and the value of each count, in order. Where
// it changes along a sweep the outputs' formula changes (a leading coefficient vanishes, the
// number of asymptotes changes), and no line joins the two sides.
std::string fig_answer_shape(const AnswerValues& values);

// Whether a sample value stands for the user's own: within max(|v|, 1e-300) x 1e-12 of it.
bool fig_is_users_value(double x, double v);
// Half away from zero, saturating to 64 bits; NaN gives 0.
long long fig_round_half_away(double x);
// Ascending, keeping the order of equal values.
void fig_sort_ascending(std::vector<double>& values);

}  // namespace ob::figures
