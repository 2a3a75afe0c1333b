#pragma once
// The working state of one binding, shared by its steps (one file per kind of value or doubt).

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ask/question_words.h"
#include "ask/reading.h"
#include "core/pack.h"
#include "forms/question_values.h"
#include "json/json_value.h"
#include "search/reading_index.h"
#include "words/tokenizer.h"

namespace ob::ask {

struct WrittenList {
  json::Value value;  // null for a bracket group that does not read as a list of numbers
  std::size_t start;  // the token where it starts
};

// A value written as a multiple or a quotient of another input ("t = 3 tau", "w = 2wn", "T =
// tau/10"), computed once the other input's value is known.
struct WrittenMultiple {
  const core::InputSpec* input;  // the input the value is written for
  const core::InputSpec* of;     // the input it is a multiple of
  double number;                 // 3 of "3 tau", 10 of "tau/10"
  bool divides;                  // the other input's value is divided by the number
  std::string written;           // "3 tau", for the doubt when the other input has no number
};

// A product or quotient of a quantity and a number as the question writes it.
struct WrittenProduct {
  double number;              // 3 of "3 tau", 10 of "tau/10"
  bool divides;               // a quotient ("tau/10")
  const core::InputSpec* of;  // this capability's input it multiplies; null for another quantity
  std::size_t end;            // one past its tokens
};

// A polynomial or a ratio of polynomials written in s or z, as written and where.
struct WrittenPolynomial {
  std::string text;
  std::size_t start;
  std::size_t end;  // one past its last token
};

struct Binding {
  const search::ReadingIndex& index;
  const core::Pack& pack;
  const core::ProcedureSpec& procedure;
  std::span<const words::Token> tokens;
  WordSet question_words;  // normal forms of the question's word pieces
  TakenTokens used;        // tokens taken for a value, a list, a unit or a value's name
  std::unordered_map<std::string, core::InputValue> bound;
  std::vector<WrittenList> lists;
  std::vector<WrittenMultiple> multiples;
  std::vector<WrittenPolynomial> polynomials;  // written in s or z beside the values
  Reading reading;
  bool pair_placed = false;          // a conjugate pole pair written as a number, on its parts
  bool cost_placed = false;          // a quadratic cost's weights written as its integral, on q and r
  std::string valued_function = {};  // "G" of a point written as its argument ("G(2+1j)"), on its parts
  TakenTokens labels = {};           // tokens of labels and counts, no value and no asked word

  void bind(const std::string& symbol, core::InputValue value) {
    bound.insert_or_assign(symbol, std::move(value));
  }
  void doubt(std::string text) { reading.doubts.push_back(std::move(text)); }
  void take(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < tokens.size(); ++i) used[i] = true;
  }
};

// Replaces the first "{}" of each pattern by the next argument.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);
// The doubt of a value written for a result of the capability ("Tp = 2", "%OS = 20"), named by
// the name it is written with.
std::string result_value_doubt(std::string_view value, std::string_view name);
// The text is one of the texts.
bool is_one_of(std::string_view text, std::initializer_list<std::string_view> texts);
// The token at `i` is written as `text`; false past the last token.
bool token_written_as(std::span<const words::Token> tokens, std::size_t i, std::string_view text);

// The input's kind has a dimension (a kind the pack lacks counts as dimensionless).
bool has_dimension(const core::Pack& pack, const core::InputSpec& input);
// The word's weight reaches ln(1 + N / 15) for N capabilities.
bool is_distinctive(const search::ReadingIndex& index, const std::string& word);

// The word at `p` is the thing the whole-number input counts ("cycles" of a "number of cycles").
bool counts_the_word_at(const Binding& b, std::size_t p, const core::InputSpec& input);
// The capability's one polynomial when it takes no other list ("coefficients" of the Routh test),
// or null.
const core::InputSpec* sole_polynomial(const core::ProcedureSpec& procedure);

// The word at `p` names one of the capability's inputs and "=", ":" or a value follows it.
bool names_next_input(const Binding& b, std::size_t p);
// The unit written after the number whose last token is `last`, as a symbol or spelled out ("5
// ms", "5 milliseconds"). A word that is the next input's name is that input, not a unit: "K = 2
// L = 1" gives K no litres, "tau 5 t 3" tau no tonnes.
std::optional<forms::UnitReading> unit_after(const Binding& b, std::size_t last);
// The unit read after the number whose last token is `last`, with the factors written after it
// with blanks that make one unit with it ("kg m^2", "N m/A").
forms::UnitReading with_spaced_factors(const Binding& b, forms::UnitReading unit, std::size_t last);
// A unit written between a name and the value that starts at `start`: in parentheses ("wn (Hz)
// 4", "tau (ms) = 300") or after "in" ("tau in milliseconds 300", "wn in Hz: 4").
struct UnitBefore {
  std::size_t first;               // its first token, "(" or "in"
  std::optional<core::Unit> unit;  // nothing for a unit that no reading converts ("(dB)")
};
std::optional<UnitBefore> unit_written_before(const Binding& b, std::size_t start);
// The quantity a value is written as a multiple of, right after it at `end`: an input's symbol
// ("3 tau", "2 wn", "0.2 theta"), the first words of an input's meaning ("2 time constants"), or,
// after the value of a non-integer `input`, a count of things ("3 steps"). `of` is this
// capability's input it names; null for a quantity that is none of them.
struct QuantityAfter {
  std::size_t end;  // one past its words
  const core::InputSpec* of;
};
std::optional<QuantityAfter> quantity_after(const Binding& b, std::size_t end, const core::InputSpec* input);
// A metric prefix written alone after a number ("4 k", "2 M", "1 G", "3k"): engineers' shorthand
// for a multiple, which no unit reading takes.
bool is_prefix_multiplier(const words::Token& token);
// The first token of a qualifier written right before the value that starts at `start`
// (qualifier_before), or of "over" or "under" written after the value's name or a word that links
// one to it ("tau = over 7", "tau over 7", "a time constant of over 7"); elsewhere those two span
// a count ("0.5 over 10 cycles"). Nothing when none is written there.
std::optional<std::size_t> bound_written_before(const Binding& b, std::size_t start);
// The product written at `v` with the quantity's symbol first or written against the number
// ("wn/2", "tau*3", "2wn", "2*wn", "2 × wn", "2 x wn"); nothing when it is written no such way.
std::optional<WrittenProduct> product_written_at(const Binding& b, std::size_t v);
// Takes the product written for `input` from `v`, to be computed once every value is read;
// a product of anything but another input of the capability, or one that an expression goes on
// after ("3 wn/2"), is named in a doubt instead.
void record_multiple(Binding& b, const core::InputSpec& input, std::size_t v, const WrittenProduct& product);
// Binds each recorded multiple to its value, computed from the other input's value where both
// inputs count the same kind of quantity (in the same unit, or converted); otherwise it is named
// in a doubt.
void bind_multiples(Binding& b);
// One past what is written right after a value whose tokens end before `end` and changes it: a
// multiplier, a qualifier, a stray mark, a unit spelled out that no unit reading converts, or a
// word the reader does not know; nothing when the value stands as written.
std::optional<std::size_t> value_changed_after(const Binding& b, std::size_t end);
// A prime ("'", "′", "ᵀ") written against what ends before `t`: its transpose.
bool prime_against(std::span<const words::Token> tokens, std::size_t t);
// The same after a list, where any unit or fraction mark changes it too.
std::optional<std::size_t> list_changed_after(const Binding& b, std::size_t end);

// A conjugate pole pair placed on this capability's parts, where the sibling takes the parts of no
// complex number: the values tell the two apart.
bool sibling_lacks_placed_pair(const Binding& b, const core::ProcedureSpec& sibling);
// A point is placed that the question writes as the argument of a function whose value this
// capability gives ("G(2+1j)" of G_re and G_im), and the sibling gives no value of that function.
bool sibling_lacks_function_value(const Binding& b, const core::ProcedureSpec& sibling);
// A cost's weights are placed, and the sibling takes no weights: "J = ∫(4x² + 2u²) dt" tells the
// LQR from the Kalman filter, whose q and r are noise variances.
bool sibling_lacks_placed_weights(const Binding& b, const core::ProcedureSpec& sibling);

// The steps, in the order bind_question runs them.
// Binds the whole-number inputs written by position: an ordinal before the input's name
// ("3rd-order", "the 10th sample") and a result's symbol against its sample ("y[10]").
void bind_written_ordinals(Binding& b);
// Takes the transfer functions and polynomials written in s or z beside a capability that takes
// lists, before any value is read, so that no number of theirs is read as a value ("G = 1/(s+2)").
void mark_written_polynomials(Binding& b);
void bind_complex_points(Binding& b);
// Binds a ratio input written as where the quantity it divides lies ("zero a factor 20 below w_c").
void bind_written_ratios(Binding& b);
void bind_named_values(Binding& b);
void read_written_lists(Binding& b);
void place_written_lists(Binding& b);
// A transfer function's name: a capital letter, maybe numbered ("G", "H", "G1").
bool is_function_name(const std::string& word);
// The function's name written before the expression at `start` ("G(s) =", "G1 =", "L(s):", "C =")
// and its first token; an empty name and `start` when none is written. A ratio of two transforms
// ("Y(s)/U(s) =", "Ω(s)/V(s) =") names the function by its signals.
struct WrittenName {
  std::string name;
  std::size_t start;
  bool of_signals = false;
};
WrittenName written_name(std::span<const words::Token> tokens, std::size_t start);
// The dash at `t` sets apart or lists the expression after it ("Poles:\n- s^2 + 3s + 2", "DC gain
// — 5/(s+1)", "Routh array: - s^3 + ..."): no sign of that expression.
bool is_dash_before_expression(const Binding& b, std::size_t t);
// Reads the polynomials written in s or z as the coefficients of the inputs they are written for,
// taking those inputs out of `inputs`.
void place_written_transfer_functions(Binding& b, std::vector<const core::InputSpec*>& inputs);
// Binds two readings of one quantity written in order ("peaks of 10 and 2.5") to the first and
// the later reading's inputs.
void bind_first_and_later_values(Binding& b);
// The input is one of two such readings on a page of pure numbers, and the question writes the two
// numbers it writes in a physical unit both in `unit` ("first peak 12 mm, ... 3.5 mm").
bool reading_in_shared_unit(const Binding& b, const core::InputSpec& input, const forms::UnitReading& unit);
// Binds a step's size written by the values it moved between ("stepped from 40 to 50").
void bind_written_changes(Binding& b);
void bind_numbers(Binding& b);
void bind_choices(Binding& b);
void check_mentioned_optional_input(Binding& b, const core::InputSpec& input);
void read_target(Binding& b);
void check_capability_words(Binding& b);
void check_sibling_capabilities(Binding& b);
// Doubts a reading whose page would compute on the written transfer function while the question
// asks about another system (the closed loop around it, its step response), or whose loop page does
// not give the closed-loop result asked for.
void check_asked_system(Binding& b);
// The question writes its transfer function as a loop's open loop, not as the system a page of its
// damping ratio and natural frequency describes: named L or "open-loop", the closed loop "of" or
// "around" it, a loop formula in letters ("G/(1+G)"), or a feedback loop said.
bool writes_open_loop(std::span<const words::Token> tokens);
void read_asked_phrase(Binding& b);

}  // namespace ob::ask
