#pragma once
// How figures name the values they show: an output by its meaning with its unit, titles such as
// "The computed natural frequency", captions that start with a capital. Characters are Unicode
// scalar values; case changes use the full mappings (one character may become several).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figures/reading/answer_values.h"

namespace ob::figures {

// A whole answer output by its symbol, or entry k (from 0) of an array-valued output.
struct OutputRef {
  std::string symbol;
  std::optional<std::size_t> entry;
  bool operator==(const OutputRef&) const = default;
};

// A meaning as the name of its quantity, in words: without what it says about the quantity, a
// parenthesis or bracket after a blank ("(column)", "(default 1)", "(n x n)", "[a2, a1, a0]") or
// a clause after a comma, colon or semicolon (", highest power first", ": 2% (default) or 5%",
// "; 0.0 for the P row"). A unit in parentheses stays ("(rad/s)", "(%)"), and so does a
// parenthesis of a formula, which follows its letter without a blank ("G(s)", "y(t)").
std::string fig_name_in_words(std::string_view meaning);
// "entry 2 of the output vector": an entry part (", entry 2", ", row 1 column 2") after the name
// it belongs to, the name taking "the" unless it is a symbol, a formula or has its own.
std::string fig_entry_of(std::string_view entry_part, std::string_view name, bool symbol);

// The output's name as a sentence holds it: its meaning in words, where a name keeps its capital
// ("Kalman gain", "state-feedback gain"), else its symbol; with the entry and unit parts.
std::string fig_output_name(const AnswerValues& values, const OutputRef& ref);
// The output named in words for a title or a sentence: "entry 1 of the Kalman gain", "output at
// sample k"; its symbol where it has no meaning.
std::string fig_output_words(const AnswerValues& values, const OutputRef& ref);
// The same name opening a label: capitalised.
std::string fig_output_label(const AnswerValues& values, const OutputRef& ref);
// What the lines of several outputs are, for the value axis they share, with the unit they share,
// fullest first: entries of one output ("Entry of the state-feedback gain"), its coefficients
// ("Coefficient of the numerator in z", then "Coefficient"); whole outputs by their names ("Time
// constant and dead time"), the word their names end in ("Frequency") and the kind of quantity
// with a unit they are ("Angular frequency").
std::vector<std::string> fig_lines_labels(const AnswerValues& values, const std::vector<OutputRef>& refs);
// The first letter in upper case, unless the first word is a formula or a symbol ("s^2 + 1").
std::string fig_capitalize(std::string_view text);
std::string fig_strip_parenthetical(std::string_view text);
std::string fig_decapitalize(std::string_view text);
// "The computed {}" with a name as a sentence holds it (fig_output_name), or "{}, as computed" for
// one that starts with "the ".
std::string fig_computed_title(std::string_view text);
// The texts one after another with the separator between them.
std::string fig_joined(const std::vector<std::string>& parts, std::string_view separator);

// Whether a meaning names a list of its own items (roots, poles, zeros, eigenvalues, points,
// angles, polynomial coefficients): such a value's entry j is item j and nothing else, so two of
// its entries are no vector in the plane, and its entries are no sweep another value follows.
bool fig_names_a_list(std::string_view meaning);
// Whether a meaning names a polynomial's coefficients, highest power first: entry j of such a
// list multiplies the power (length - 1 - j), so two lists of different lengths agree at their ends.
bool fig_names_coefficients(std::string_view meaning);
// Whether a meaning names the instants of a sweep, times or frequencies, that other values may
// follow entry by entry.
bool fig_names_a_sweep(std::string_view meaning);

// "K" for a whole output, "K[1]" for its first entry.
std::string fig_output_ref_text(const OutputRef& ref);

}  // namespace ob::figures
