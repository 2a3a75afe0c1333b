/*
 * Turns the inputs of a request into a list of quantities that can be varied one at a time. Each
 * described input goes, by its declared type, to a reader that appends to one of three lists;
 * these are then merged with scalars first, entries in the room left, and matrix cells only when
 * the other two gave nothing. An input that cannot be read as its type adds nothing and raises no
 * error. Node names collected from edge lists are a separate result, which the caller hands back
 * in to rule out values that are really labels.
 */
#include "figures/sampling/sweep_candidates.h"

#include <algorithm>
#include <cmath>

#include "figures/reading/boolean_forms.h"
#include "figures/reading/value_readers.h"
#include "figures/sampling/sweep_values.h"
#include "text/ascii.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostCandidates = 10;
// The entry limits hold for each input, so one long vector gives its first six entries and not the
// whole list.
constexpr std::size_t kMostVectorEntries = 6;
constexpr std::size_t kMostMatrixEntries = 4;
constexpr std::size_t kMostTextNumbers = 2;

// Kept apart while the inputs are walked, so that the merge can rank by kind whatever order the
// inputs come in. Numbers found in texts share the list of the vector entries.
struct CandidateLists {
  std::vector<SweepCandidate> scalars;
  std::vector<SweepCandidate> entries;
  std::vector<SweepCandidate> matrix;
};

// The bounds are copied together with their flags, and a bound counts only where its flag is set.
// Unit and integer mark are left to the callers.
SweepCandidate whole_candidate(const InputDescription& d, std::string name, std::string label, double x) {
  SweepCandidate c;
  c.name = std::move(name);
  c.label = std::move(label);
  c.value = x;
  c.has_lower = d.has_lower;
  c.lower = d.lower;
  c.has_upper = d.has_upper;
  c.upper = d.upper;
  return c;
}

// The number and the unit written after it; an empty second part means that no unit was typed.
std::optional<std::pair<double, std::string>> typed_number(const core::InputValue& value) {
  const std::optional<std::string> text = fig_json_scalar_text(value);
  return text ? fig_number_with_unit(*text) : std::nullopt;
}

void add_number(CandidateLists& lists, const InputDescription& d, const std::string& name,
                const std::string& label, const core::InputValue& value) {
  const auto number = typed_number(value);
  if (!number) return;
  SweepCandidate c = whole_candidate(d, name, label, number->first);
  // The typed unit is kept apart from the shown one because it is written back after each sampled
  // number. For "5" typed into an input described in m, the shown unit is m but a sample is still
  // written without one.
  c.typed_unit = number->second;
  c.unit = number->second.empty() ? d.unit : number->second;
  lists.scalars.push_back(std::move(c));
}

void add_integer(CandidateLists& lists, const InputDescription& d, const std::string& name,
                 const std::string& label, const core::InputValue& value) {
  const auto number = typed_number(value);
  // "4" and "4.0" pass, "4.5" and "4 m" do not. The limit of 1e15 lies below 2^53, so whole
  // numbers up to it are exact in a double; NaN fails the comparison with its truncation.
  if (!number || !number->second.empty() || std::fabs(number->first) > 1e15 ||
      number->first != std::trunc(number->first)) {
    return;
  }
  SweepCandidate c = whole_candidate(d, name, label, number->first);
  c.integer = true;
  lists.scalars.push_back(std::move(c));
}

// Holds a copy of all the entries and not just its own, since a sample has to write the whole
// input again with one entry changed.
SweepCandidate entry_candidate(const InputDescription& d, const std::string& name, const std::string& label,
                               const std::string& entry, const std::vector<double>& entries, std::size_t k) {
  SweepCandidate c;
  c.kind = CandidateKind::Entry;
  c.entry_index = k;
  c.value = entries[k];
  c.entries = entries;
  c.name = name;
  c.label = label + entry;
  // The byte length of the part naming the entry, 9 for ", entry 2", which lets a long label be
  // cut before that part.
  c.label_tail = entry.size();
  c.unit = d.unit;
  return c;
}

void add_vector(CandidateLists& lists, const InputDescription& d, const std::string& name,
                const std::string& label, const core::InputValue& value) {
  constexpr std::size_t kMostLength = 64;
  const std::optional<rt::TypedInput> typed = fig_typed_input(&d, value);
  // The pointer looks into the optional above, which must outlive it; it is null when the value
  // was not read or was read as another type.
  const auto* found = typed ? std::get_if<rt::Vector>(&*typed) : nullptr;
  if (found == nullptr) return;
  const rt::Vector& numbers = *found;
  // A longer vector is skipped as a whole, not cut, because every candidate carries all the
  // entries and every sample writes them out.
  if (numbers.empty() || numbers.size() > kMostLength) return;
  for (std::size_t k = 0; k < std::min(numbers.size(), kMostVectorEntries); ++k) {
    lists.entries.push_back(entry_candidate(d, name, label, ", entry " + std::to_string(k + 1), numbers, k));
  }
}

void add_matrix(CandidateLists& lists, const InputDescription& d, const std::string& name,
                const std::string& label, const core::InputValue& value) {
  constexpr std::size_t kMostCells = 400;
  const std::optional<rt::TypedInput> typed = fig_typed_input(&d, value);
  const auto* found = typed ? std::get_if<rt::Matrix>(&*typed) : nullptr;
  if (found == nullptr) return;
  const rt::Matrix& rows = *found;
  if (rows.empty() || rows.front().empty()) return;
  const std::size_t w = rows.front().size();
  if (rows.size() * w > kMostCells) return;
  std::vector<double> numbers;
  // The cells are laid out row by row, so index k stands for row k / w and column k % w: with w =
  // 3, k = 4 is labelled row 2 column 2. This needs every row to be as long as the first.
  for (const std::vector<double>& row : rows) numbers.insert(numbers.end(), row.begin(), row.end());
  for (std::size_t k = 0; k < std::min(numbers.size(), kMostMatrixEntries); ++k) {
    SweepCandidate c = entry_candidate(
        d, name, label, ", row " + std::to_string(k / w + 1) + " column " + std::to_string(k % w + 1),
        numbers, k);
    c.matrix = true;
    // The width is needed to put the row breaks back when the flat list is written as text.
    c.column_count = w;
    lists.matrix.push_back(std::move(c));
  }
}

using text::is_ascii_digit;

// Scans for runs of digits and makes a candidate of each that stands as a whole number, at most
// two for one text. A skipped run still moves the scan on to its end, so no part of it is tried
// again.
void add_text_numbers(CandidateLists& lists, const std::string& name, const core::InputValue& value) {
  constexpr std::size_t kMostBytes = 400;
  constexpr std::size_t kMostDigits = 6;
  const std::optional<std::string> text = fig_json_scalar_text(value);
  if (!text || text->size() > kMostBytes || fig_text_is_boolean_form(*text)) return;
  const std::string& t = *text;
  std::size_t found = 0;
  for (std::size_t i = 0; i < t.size() && found < kMostTextNumbers;) {
    if (!is_ascii_digit(t[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < t.size() && is_ascii_digit(t[i])) ++i;
    // Both halves of a decimal are refused: in "3.14" the run "3" stands before a fraction and
    // "14" after a point. In "order 5." the 5 is kept, as no digit follows the point.
    const bool after_point = start > 0 && t[start - 1] == '.';
    const bool before_fraction = i + 1 < t.size() && t[i] == '.' && is_ascii_digit(t[i + 1]);
    if (i - start > kMostDigits || after_point || before_fraction) continue;
    // Cannot overflow or throw, since the run holds one to six digits.
    const long long number = std::stoll(t.substr(start, i - start));
    SweepCandidate c;
    c.name = name;
    c.value = static_cast<double>(number);
    c.text = t;
    // Start and end are byte offsets into the unchanged text, the end exclusive: 6 and 8 for the
    // number in "order 12 loop".
    c.text_start = start;
    c.text_end = i;
    c.label = "the number " + std::to_string(number) + " in " + name + " (" + fig_truncate_text(t, 24) + ")";
    // Without this bound the range around 12 would begin at -8, and a minus sign would be written
    // into the middle of the text.
    c.has_lower = true;
    c.lower = 0;
    c.integer = true;
    lists.entries.push_back(std::move(c));
    ++found;
  }
}

}  // namespace

std::vector<SweepCandidate> fig_make_candidates(const FigureContext& context) {
  CandidateLists lists;
  for (const auto& [name, value] : context.inputs) {
    const InputDescription* d = fig_find_description(context.descriptions, name);
    if (d == nullptr) continue;
    const std::string label = d->meaning.empty() ? d->symbol : fig_name_in_words(d->meaning);
    if (d->type == "number")
      add_number(lists, *d, name, label, value);
    else if (d->type == "integer")
      add_integer(lists, *d, name, label, value);
    else if (d->type == "vector")
      add_vector(lists, *d, name, label, value);
    else if (d->type == "matrix")
      add_matrix(lists, *d, name, label, value);
    else if (d->type == "text")
      add_text_numbers(lists, name, value);
  }
  std::vector<SweepCandidate> candidates = std::move(lists.scalars);
  // The guard keeps the unsigned subtraction from wrapping when there are more than ten scalars.
  // With 4 scalars and 12 entries the room is 6; without scalars at most 8 entries are taken.
  if (candidates.size() < kMostCandidates) {
    const std::size_t room =
        std::min({kMostCandidates - candidates.size(), std::size_t{8}, lists.entries.size()});
    candidates.insert(candidates.end(), lists.entries.begin(),
                      lists.entries.begin() + static_cast<long>(room));
  }
  if (candidates.size() > kMostCandidates) candidates.resize(kMostCandidates);
  if (candidates.empty()) {
    candidates = std::move(lists.matrix);
    if (candidates.size() > kMostCandidates) candidates.resize(kMostCandidates);
  }
  return candidates;
}

// Names come in the order they first appear. The linear search stays short because only the first
// 200 edges of each input are read.
std::vector<std::string> fig_node_names(const FigureContext& context) {
  constexpr std::size_t kMostEdges = 200;
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const auto& [name, value] : context.inputs) {
    const InputDescription* d = fig_find_description(context.descriptions, name);
    if (d == nullptr || d->type != "edges") continue;
    const std::optional<rt::TypedInput> typed = fig_typed_input(d, value);
    const auto* found = typed ? std::get_if<rt::EdgeList>(&*typed) : nullptr;
    if (found == nullptr) continue;
    const rt::EdgeList& edges = *found;
    for (std::size_t i = 0; i < std::min(edges.size(), kMostEdges); ++i) {
      add(edges[i].from);
      add(edges[i].to);
    }
  }
  return names;
}

bool fig_candidate_allowed(const std::vector<std::string>& node_names,
                           const std::vector<InputDescription>& descriptions,
                           const SweepCandidate& candidate) {
  const double v = candidate.value;
  // A fraction cannot be a node's number, and NaN leaves here too.
  if (!(v == std::trunc(v))) return true;
  const long long whole = fig_round_half_away(v);
  // The comparison is between texts: 3 matches a node named "3" but not one named "03".
  if (std::find(node_names.begin(), node_names.end(), std::to_string(whole)) == node_names.end()) return true;
  const InputDescription* d = fig_find_description(descriptions, candidate.name);
  // Integer, text and matrix inputs stay allowed even when their value equals a node name, and so
  // does an input without a description.
  return d == nullptr || (d->type != "number" && d->type != "vector");
}

}  // namespace ob::figures
