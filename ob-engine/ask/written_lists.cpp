// Lists written in a question (bracketed, or a run of numbers for a vector) and their places on
// the capability's list inputs: by shape, by the words before them, else in declared order.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "ask/binding_state.h"
#include "ask/function_notation.h"
#include "ask/pack_text_words.h"
#include "ask/polynomial_ratio.h"
#include "ask/value_context.h"
#include "ask/value_words.h"
#include "ask/written_loop_gain.h"
#include "ask/written_number.h"
#include "forms/form_matching.h"
#include "forms/question_values.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr float kListMargin = 1.25F;

// An entry of a list written as a run of numbers, in the shortest digits that read back its value:
// "num = 1" is [1], as "[1]" is, not [1.0]. A number no double holds stays as written.
json::Value entry_json(const WrittenNumber& entry) {
  constexpr double kExactWhole = 9007199254740992.0;  // 2^53
  const double x = *entry.value;
  json::Value written = forms::list_entry_json(entry.text, x);
  if (!written.is_string() && x == std::trunc(x) && std::fabs(x) < kExactWhole &&
      !(x == 0.0 && std::signbit(x)))
    return json::Value::number(static_cast<std::int64_t>(x));
  return written;
}

bool fits(const core::InputSpec& input, const json::Value& value) {
  const std::size_t s = forms::literal_depth(value);
  return input.type == "vector" ? s == 1 : s == 2;
}

// One entry of a run: a free number with its thousands groups ("1 000"), read, neither under a
// root sign ("√2") nor the start of a longer value ("0.4-0.6", "10²"); the run's own comma may
// follow it.
std::optional<WrittenNumber> run_entry(const Binding& b, std::size_t p) {
  if (p >= b.tokens.size() || b.tokens[p].kind != TokenKind::Number || b.used[p] ||
      !starts_written_number(b.tokens, p))
    return std::nullopt;
  WrittenNumber entry = read_number_entry(b.tokens, p);
  const std::size_t end = read_written_number(b.tokens, p).end;
  const bool whole = end == entry.end || b.tokens[entry.end].text == ",";
  if (!entry.value || !whole) return std::nullopt;
  return entry;
}

struct RunEntry {
  std::size_t start;
  WrittenNumber number;
};

// The entries of a run "1, 2, 3 and 4" from `t`; ends at the question's end.
std::vector<RunEntry> number_run(const Binding& b, std::size_t t) {
  std::vector<RunEntry> run;
  const std::span<const Token> tokens = b.tokens;
  std::optional<WrittenNumber> entry = run_entry(b, t);
  if (!entry) return run;
  run.push_back(RunEntry{t, std::move(*entry)});
  while (run.size() < forms::kMaxLiteralEntries) {
    const std::size_t u = run.back().number.end - 1;
    const bool comma = u + 1 < tokens.size() && tokens[u + 1].text == ",";
    std::size_t p = u + 1 + (comma ? 1 : 0);
    bool last = false;
    if (p < tokens.size() && tokens[p].lower == "and") {
      if (p + 1 < tokens.size() && tokens[p + 1].text == ",") break;
      ++p;
      last = true;
    } else if (!comma) {
      break;
    }
    entry = run_entry(b, p);
    if (!entry) break;
    run.push_back(RunEntry{p, std::move(*entry)});
    if (last) break;
  }
  return run;
}

// The list a bracket group holds; null, named in a doubt, when it holds no list of numbers or
// what is written against it changes it ("[1, 2] seconds", "about [1, 2]").
json::Value read_group(Binding& b, std::size_t t) {
  const Token& token = b.tokens[t];
  const std::optional<std::size_t> before = qualifier_before(b.tokens, t);
  const std::optional<std::size_t> after = list_changed_after(b, t + 1);
  if (before || after) {
    const std::size_t from = before.value_or(t);
    const std::size_t to = after.value_or(t + 1);
    b.doubt(fill("'{}' is not read as a list", {written_text(b.tokens, from, to)}));
    for (std::size_t k = from; k < to; ++k) b.used[k] = true;
    return json::Value();
  }
  std::string unread_entry;
  std::optional<json::Value> literal = forms::read_question_list(token.text, &unread_entry);
  if (literal) return std::move(*literal);
  b.doubt(unread_entry.empty() ? std::string("a list that is not a list of numbers")
                               : fill("'{}' is not read as a number", {unread_entry}));
  return json::Value();
}

// The list that starts at `start` is written as where roots lie ("poles at 0, -1 and -4", "zeros
// [1, 2]", "roots: -1, -2, -3", "the poles are 0, -2 and -4", "poles are at 0, -1"): its entries are no
// coefficients of any input, so it is left out, named in the doubt. The first token of those words, or
// nothing.
std::optional<std::size_t> root_locations_before(const Binding& b, std::size_t start) {
  std::size_t p = start;
  if (p > 0 && (b.tokens[p - 1].text == "=" || b.tokens[p - 1].text == ":")) --p;
  // "at", "are", "is", or two of them ("poles are at").
  for (int words = 0;
       words < 2 && p > 0 &&
       (b.tokens[p - 1].lower == "at" || b.tokens[p - 1].lower == "are" || b.tokens[p - 1].lower == "is");
       ++words)
    --p;
  if (p == 0 || b.tokens[p - 1].kind != TokenKind::Word || b.used[p - 1]) return std::nullopt;
  const std::string w = words::normalise_word(b.tokens[p - 1].lower);
  if (w != "pole" && w != "zero" && w != "root" && w != "eigenvalue") return std::nullopt;
  return p - 1;
}

// Reads the list [start, end) as `value` unless it is written as where roots lie.
void add_written_list(Binding& b, std::size_t start, std::size_t end, json::Value value) {
  if (const std::optional<std::size_t> roots = root_locations_before(b, start); roots && value.is_array()) {
    b.doubt(fill("'{}' is not read as a list", {written_text(b.tokens, *roots, end)}));
    value = json::Value();
  }
  for (std::size_t k = start; k < end; ++k) b.used[k] = true;
  b.lists.push_back(WrittenList{std::move(value), start});
}

// A bracket or brace that opens or closes nothing ("num = 1]]]", "{a, b}"): what it belonged to
// is not written, so no reading is complete. One inside a keyword written whole ("e^{At}") is the
// keyword's own.
void doubt_stray_brackets(Binding& b) {
  std::ptrdiff_t open = 0;
  for (std::size_t k = 0; k < b.tokens.size(); ++k) {
    const Token& token = b.tokens[k];
    if (token.kind != TokenKind::Symbol || b.used[k]) continue;
    open += (token.text == "(") - (token.text == ")");
    const bool stray =
        token.text == "[" || token.text == "]" || token.text == "{" || token.text == "}" || open < 0;
    if (stray) {
      b.doubt(fill("the bracket '{}' is not closed or not opened", {token.text}));
      return;
    }
  }
}

bool takes_lists(const core::ProcedureSpec& procedure) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [](const core::InputSpec& input) { return in_family(input, TypeFamily::List); });
}

bool is_arithmetic_mark(const Token& token) {
  return token.kind == TokenKind::Symbol && (token.text == "+" || token.text == "-" || token.text == "*" ||
                                             token.text == "/" || token.text == "^");
}

// One past a polynomial or a ratio of polynomials in s or z written from `t` ("s^3 + 2s^2 + 3s +
// 10", "(2s + 8)/(s^2 + 5s + 4)", "1/(s+2)"); `t` when none starts there.
std::size_t written_polynomial_end(const Binding& b, std::size_t t) {
  const std::span<const Token> tokens = b.tokens;
  std::size_t k = t;
  std::size_t last = t;  // one past the last token that may end it
  bool variable = false;
  bool mark = false;
  std::ptrdiff_t depth = 0;
  for (; k < tokens.size() && !b.used[k]; ++k) {
    const Token& token = tokens[k];
    if (token.text == "(") {
      ++depth;
      continue;
    }
    if (token.text == ")") {
      if (--depth < 0) break;
    } else if (is_arithmetic_mark(token)) {
      mark = true;
      continue;
    } else if (is_polynomial_variable(token)) {
      variable = true;
    } else if (k == t && is_swept_loop_gain(b.procedure, tokens, t)) {
      // read as the factor 1 of the open loop it leads
    } else if (token.kind != TokenKind::Number || (k > t && tokens[k - 1].kind == TokenKind::Number)) {
      break;  // a number after a number starts something else ("T = 0.5 1/s")
    }
    if (depth == 0) last = k + 1;
  }
  return variable && mark ? last : t;
}

// One past the "= 0" written after a polynomial ("s^3 + 2s^2 + 4s + 8 = 0", a characteristic
// equation), whose 0 is no value; `end` when none is written.
std::size_t characteristic_equation_end(std::span<const Token> tokens, std::size_t start, std::size_t end) {
  const bool ratio = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                 tokens.begin() + static_cast<std::ptrdiff_t>(end),
                                 [](const Token& token) { return token.text == "/"; });
  if (ratio || end + 1 >= tokens.size() || tokens[end].text != "=" ||
      tokens[end + 1].kind != TokenKind::Number || tokens[end + 1].value != 0.0 ||
      tokens[end + 1].text.find_first_not_of("0.") != std::string::npos)
    return end;
  const bool alone = end + 2 == tokens.size() || !is_arithmetic_mark(tokens[end + 2]) ||
                     is_dash_before_words(tokens, end + 2);
  return alone ? end + 2 : end;
}

}  // namespace

// A transfer function or polynomial written in s or z beside the values of a capability that
// takes coefficients is no arithmetic asked for: it is taken whole, to be read as coefficients
// where it is written for an input (place_written_transfer_functions).
void mark_written_polynomials(Binding& b) {
  if (!takes_lists(b.procedure)) return;
  for (std::size_t t = 0; t < b.tokens.size(); ++t) {
    // "0.1 1/s" is a number and its unit, read with the number.
    if (t > 0 && b.tokens[t - 1].kind == TokenKind::Number) continue;
    const bool loop_gain = is_swept_loop_gain(b.procedure, b.tokens, t);
    // "K(s+3)" read as a function of s + 3 is the swept gain times s + 3 here.
    const std::size_t call_end = loop_gain ? function_notation_end(b.tokens, t) : t;
    std::fill(b.used.begin() + t, b.used.begin() + call_end, false);
    if (b.used[t]) continue;
    if (is_dash_before_expression(b, t) && written_polynomial_end(b, t + 1) > t + 1) {
      b.take(t, t + 1);
      continue;
    }
    const std::size_t end = written_polynomial_end(b, t);
    if (end == t) {
      b.take(t, call_end);
      continue;
    }
    b.take(loop_gain ? loop_gain_name_start(b.tokens, t) : t, characteristic_equation_end(b.tokens, t, end));
    b.polynomials.push_back(WrittenPolynomial{written_text(b.tokens, t, end), t, end});
    t = end - 1;
  }
}

namespace {

std::size_t parenthesised_groups(std::span<const Token> tokens) {
  std::size_t count = 0;
  for (const Token& token : tokens) count += token.kind == TokenKind::Group && token.text.starts_with("(");
  return count;
}

void place_in_order(Binding& b, const std::vector<const core::InputSpec*>& inputs) {
  std::size_t cursor = 0;
  for (const WrittenList& list : b.lists) {
    // A group that did not read keeps the place it was written for: the lists after it do not
    // move up onto its input.
    if (!list.value.is_array()) {
      cursor = std::min(cursor + 1, inputs.size());
      continue;
    }
    std::size_t next = inputs.size();  // the walk runs out unless an input takes or stops it
    bool placed = false;
    for (std::size_t i = cursor; i < inputs.size(); ++i) {
      if (fits(*inputs[i], list.value)) {
        b.bind(inputs[i]->symbol, core::json_to_input_value(list.value));
        next = i + 1;
        placed = true;
        break;
      }
      if (inputs[i]->required) {
        next = i;
        break;
      }
    }
    cursor = next;
    if (!placed) ++b.reading.unread;
  }
}

// The numerator or denominator named at `name` after the function it belongs to ("G1 num [1, 2]
// den [1, 2, 5], G2 num [3] ..."): the input of that part whose meaning names the function
// written last before it.
const core::InputSpec* function_list_input(const Binding& b,
                                           const std::vector<const core::InputSpec*>& inputs,
                                           std::size_t name) {
  const std::string& word = b.tokens[name].lower;
  const std::string part = is_one_of(word, {"num", "numerator"})     ? "num"
                           : is_one_of(word, {"den", "denominator"}) ? "den"
                                                                     : "";
  std::size_t p = name;
  while (p > 0 && !(b.tokens[p - 1].kind == TokenKind::Word && is_function_name(b.tokens[p - 1].text))) --p;
  if (part.empty() || p == 0) return nullptr;
  const std::string& function = b.tokens[p - 1].text;
  const auto names_function = [&](const core::InputSpec* input) {
    const SharedTokens meaning = text_tokens(input->meaning);
    return input->symbol.starts_with(part) &&
           std::any_of(meaning->begin(), meaning->end(), [&](const Token& t) { return t.text == function; });
  };
  const auto found = std::find_if(inputs.begin(), inputs.end(), names_function);
  return found != inputs.end() && std::none_of(found + 1, inputs.end(), names_function) ? *found : nullptr;
}

// The list input named by the word written right before token `start`, with or without "=" or
// ":" between ("den [1, 3, 2]", "den = 1, 3, 2, 0").
const core::InputSpec* named_list_input(const Binding& b, const std::vector<const core::InputSpec*>& inputs,
                                        std::size_t start) {
  std::size_t p = start;
  if (p > 0 && (b.tokens[p - 1].text == "=" || b.tokens[p - 1].text == ":")) --p;
  if (p == 0 || b.tokens[p - 1].kind != TokenKind::Word || b.used[p - 1]) return nullptr;
  for (const core::InputSpec* input : inputs)
    if (text::to_lower_full(input->symbol) == b.tokens[p - 1].lower) return input;
  if (const core::InputSpec* input = function_list_input(b, inputs, p - 1)) return input;
  // The first word of one input's meaning names it too ("denominator 1, 2, 1" of "denominator
  // coefficients"); a word that starts several meanings ("numerator" of G1 and of G2) names none.
  const std::string word = words::normalise_word(b.tokens[p - 1].lower);
  const core::InputSpec* named = nullptr;
  for (const core::InputSpec* input : inputs) {
    const SharedWords meaning = text_content_words(input->meaning);
    if (meaning->empty() || meaning->front() != word) continue;
    if (named != nullptr) return nullptr;
    named = input;
  }
  return named;
}

// The word before the value at `start` writes the input's symbol in its own case.
bool named_exactly(const Binding& b, const core::InputSpec& input, std::size_t start) {
  std::size_t p = start;
  if (p > 0 && (b.tokens[p - 1].text == "=" || b.tokens[p - 1].text == ":")) --p;
  return p > 0 && b.tokens[p - 1].text == input.symbol;
}

// The word before the value at `start` is the input's symbol written in another case ("a" of A).
bool names_symbol_in_other_case(const Binding& b, const core::InputSpec& input, std::size_t start) {
  std::size_t p = start;
  if (p > 0 && (b.tokens[p - 1].text == "=" || b.tokens[p - 1].text == ":")) --p;
  return p > 0 && b.tokens[p - 1].lower == text::to_lower_full(input.symbol) &&
         b.tokens[p - 1].text != input.symbol;
}

void bind_named_list(Binding& b, std::vector<const core::InputSpec*>& inputs, const core::InputSpec& input,
                     std::size_t start, json::Value value) {
  b.bind(input.symbol, core::json_to_input_value(value));
  std::size_t name = start - 1;
  if (b.tokens[name].kind != TokenKind::Word) --name;
  b.used[name] = true;
  std::erase(inputs, &input);
}

// A run of numbers written after a name, blanks or commas between the entries and
// ";" between rows ("den = 1 3 2", "A = 0 1; -2 -3"), up to the first token that continues no
// entry. One past its last token, and its rows; nothing when no number starts at `p`.
struct NamedRun {
  std::vector<json::Array> rows;
  std::size_t end;
};

// The run from `p` writes no comma between two of its numbers: a list written with blanks alone,
// split at every blank ("den: 1 16 79 120" is four entries, not 1, 16 and 79 120).
bool separated_by_blanks(const Binding& b, std::size_t p) {
  for (std::size_t k = p; k < b.tokens.size(); ++k) {
    const Token& token = b.tokens[k];
    if (token.text == "," && k + 1 < b.tokens.size() && b.tokens[k + 1].kind == TokenKind::Number)
      return false;
    if (token.kind != TokenKind::Number && token.text != ";") return true;
  }
  return true;
}

std::optional<NamedRun> run_after_name(const Binding& b, std::size_t p) {
  NamedRun run{{{}}, p};
  const bool blanks = separated_by_blanks(b, p);
  for (std::size_t k = p;;) {
    std::optional<WrittenNumber> entry = run_entry(b, k);
    if (entry && blanks && !entry->single_token(k))
      entry = WrittenNumber{k + 1, b.tokens[k].text, b.tokens[k].value};
    if (!entry) break;
    run.rows.back().push_back(entry_json(*entry));
    run.end = entry->end;
    k = entry->end;
    if (k >= b.tokens.size()) break;
    const std::string& next = b.tokens[k].text;
    if ((next == "," || next == ";") && run_entry(b, k + 1)) {
      if (next == ";") run.rows.emplace_back();
      ++k;
    } else if (b.tokens[k].kind != TokenKind::Number) {
      break;
    }
  }
  if (run.rows.front().empty()) return std::nullopt;
  return run;
}

// The run as the input takes it: a vector's entries (a column of single entries too), a
// matrix's rows (a single number or row is a 1 x n matrix, as the page reads it); nothing for a
// shape the input does not take.
std::optional<json::Value> run_value(const core::InputSpec& input, const NamedRun& run) {
  const auto row_json = [](const json::Array& row) {
    json::Value out = json::Value::array();
    for (const json::Value& x : row) out.push_back(x);
    return out;
  };
  if (input.type == "matrix") {
    json::Value rows = json::Value::array();
    for (const json::Array& row : run.rows) rows.push_back(row_json(row));
    return rows;
  }
  if (run.rows.size() == 1) return row_json(run.rows.front());
  json::Array column;
  for (const json::Array& row : run.rows) {
    if (row.size() != 1) return std::nullopt;
    column.push_back(row.front());
  }
  return row_json(column);
}

// The numbers written after a list input's name, with or without "=" or ":" ("num = 10" is
// [10], "den = 1 3 2" and "den 1 3 2" are [1, 3, 2]): never only the first of them. What is
// written after the run that changes it leaves the input empty, named in a doubt.
void place_named_run(Binding& b, std::vector<const core::InputSpec*>& inputs, std::size_t p) {
  const core::InputSpec* input = named_list_input(b, inputs, p);
  if (input == nullptr) return;
  const std::optional<NamedRun> run = run_after_name(b, p);
  if (!run) return;
  // A lone number is a list only under the list's own symbol ("A = 0" is 1 x 1) or the words of
  // its meaning ("numerator 1"): "a = 0" and "q = 2" name the scalars of another capability, never
  // a matrix A or Q.
  if (run->rows.size() == 1 && run->rows.front().size() == 1 && !named_exactly(b, *input, p) &&
      names_symbol_in_other_case(b, *input, p))
    return;
  const std::optional<std::size_t> changed = list_changed_after(b, run->end);
  const std::size_t end = changed.value_or(run->end);
  for (std::size_t t = p; t < end; ++t) b.used[t] = true;
  std::optional<json::Value> value = changed ? std::nullopt : run_value(*input, *run);
  if (!value) {
    b.doubt(fill("'{}' is not read as a value of {}", {written_text(b.tokens, p, end), input->symbol}));
    return;
  }
  bind_named_list(b, inputs, *input, p, std::move(*value));
}

// A list written right after the name of a list input is that input's: the name says which
// list is which.
void place_named_lists(Binding& b, std::vector<const core::InputSpec*>& inputs) {
  std::erase_if(b.lists, [&](WrittenList& list) {
    const core::InputSpec* input = list.value.is_array() ? named_list_input(b, inputs, list.start) : nullptr;
    if (input == nullptr || !fits(*input, list.value)) return false;
    bind_named_list(b, inputs, *input, list.start, std::move(list.value));
    return true;
  });
  for (std::size_t p = 0; p < b.tokens.size(); ++p)
    if (!b.used[p]) place_named_run(b, inputs, p);
}

// Pairs lists with inputs by their words; true when the words decide: every list found its
// input, or which list is which is not clear and none is placed, so that no input is prefilled
// with a guess. False when the words tell nothing and the lists go in declared order.
bool pair_by_words(Binding& b, const std::vector<const core::InputSpec*>& inputs) {
  ScoreMatrix scores;
  std::vector<const WrittenList*> rows;
  bool any = false;
  for (const WrittenList& list : b.lists) {
    if (!list.value.is_array()) continue;
    rows.push_back(&list);
    std::vector<float>& row = scores.emplace_back();
    const std::vector<ContextWord> context = value_context_words(b.tokens, list.start, 0);
    for (const core::InputSpec* input : inputs) {
      const float score = fits(*input, list.value)
                              ? word_overlap_score(context, input_words(*input), b.index.word_weights)
                              : 0.0F;
      any = any || score > 0.0F;
      row.push_back(score);
    }
  }
  const Assignment assignment = assign_unambiguous(scores, kListMargin);
  if (assignment.pairs.size() == rows.size()) {
    for (const auto& [row, column] : assignment.pairs)
      b.bind(inputs[column]->symbol, core::json_to_input_value(rows[row]->value));
    return true;
  }
  if (any) b.doubt("which list is which is not clear from the words before them");
  return any;
}

// A polynomial written in s or z for a capability whose one input is a polynomial that gave it
// no value ("is K/(tau s + 1) stable?", a ratio where a polynomial is taken) is named.
void doubt_unread_polynomial(Binding& b) {
  const core::InputSpec* polynomial = sole_polynomial(b.procedure);
  if (b.polynomials.empty() || polynomial == nullptr || b.bound.contains(polynomial->symbol)) return;
  const std::string quoted = "'" + b.polynomials.front().text + "'";
  const bool named = std::any_of(b.reading.doubts.begin(), b.reading.doubts.end(),
                                 [&](const std::string& doubt) { return doubt.starts_with(quoted); });
  if (!named) b.doubt(fill("{} is not read as a value of {}", {quoted, polynomial->symbol}));
}

}  // namespace

void read_written_lists(Binding& b) {
  const bool list_input = takes_lists(b.procedure);
  const std::size_t pairs = parenthesised_groups(b.tokens);
  for (std::size_t t = 0; t < b.tokens.size(); ++t) {
    if (b.used[t]) continue;
    const Token& token = b.tokens[t];
    if (token.kind == TokenKind::Group) {
      if (token.text.starts_with("(") && pairs >= 2)
        b.doubt("points written as pairs are read only by a documented form");
      add_written_list(b, t, t + 1, read_group(b, t));
    } else if (token.kind == TokenKind::Number && list_input) {
      const std::vector<RunEntry> run = number_run(b, t);
      if (run.size() < 3) continue;
      json::Value numbers = json::Value::array();
      for (const RunEntry& entry : run) numbers.push_back(entry_json(entry.number));
      const std::size_t end = run.back().number.end;
      add_written_list(b, t, end, std::move(numbers));
      t = end - 1;
    }
  }
  doubt_stray_brackets(b);
}

void place_written_lists(Binding& b) {
  std::vector<const core::InputSpec*> inputs;
  for (const core::InputSpec& input : b.procedure.inputs)
    if (in_family(input, TypeFamily::List) && !b.bound.contains(input.symbol)) inputs.push_back(&input);
  place_named_lists(b, inputs);
  place_written_transfer_functions(b, inputs);
  if (b.lists.size() < 2 || inputs.empty() || !pair_by_words(b, inputs)) place_in_order(b, inputs);
  doubt_unread_polynomial(b);
}

}  // namespace ob::ask
