#include "ask/written_zero_pole_gain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ask/binding_state.h"
#include "ask/polynomial_ratio.h"
#include "ask/written_complex_points.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

struct Root {
  double re;
  double im;  // 0 for a real root; the upper one of a pair
  bool pair;  // written "re ± j im": both roots of the pair
};

struct ZeroPoleGain {
  std::vector<Root> zeros;
  std::vector<Root> poles;
  std::optional<double> gain;
  bool zeros_written;  // zeros listed, or "no zeros"
  std::size_t start;
  std::size_t end;  // one past its last token
};

bool word_among(const Token& token, std::initializer_list<std::string_view> words) {
  return token.kind == TokenKind::Word && std::find(words.begin(), words.end(), token.lower) != words.end();
}

bool symbol_among(const Token& token, std::initializer_list<std::string_view> symbols) {
  return token.kind == TokenKind::Symbol &&
         std::find(symbols.begin(), symbols.end(), token.text) != symbols.end();
}

bool is_root_word(const Token& token) {
  return word_among(token, {"zero", "zeros", "pole", "poles"});
}

bool is_zero_word(const Token& token) {
  return word_among(token, {"zero", "zeros"});
}

// A number of the form ends the clause: what follows is punctuation, a joining word or the next
// sentence, never a unit ("gain 20 dB", "a pole at 10 rad/s") or a mark that makes it a piece of
// arithmetic ("gain 4/3").
bool ends_clause(std::span<const Token> tokens, std::size_t k) {
  if (k >= tokens.size()) return true;
  const Token& next = tokens[k];
  if (next.kind == TokenKind::Symbol)
    return symbol_among(next, {",", ";", ".", ":", "?", "!", "→"}) ||
           (next.text == "-" && k + 1 < tokens.size() && tokens[k + 1].text == ">");
  return next.kind == TokenKind::Word && !word_among(next, {"db", "decibel", "decibels", "rad", "rad/s", "hz",
                                                            "s", "sec", "seconds", "percent"});
}

std::optional<Root> read_root(std::span<const Token> tokens, std::size_t k, std::size_t& end) {
  if (k >= tokens.size()) return std::nullopt;
  if (const std::optional<WrittenComplex> complex = read_written_complex(tokens, k)) {
    end = complex->end;
    return Root{complex->re, complex->im, complex->pair};
  }
  if (tokens[k].kind != TokenKind::Number || !std::isfinite(tokens[k].value)) return std::nullopt;
  end = k + 1;
  return Root{tokens[k].value, 0.0, false};
}

// "0, -2 and -5", "-1 ± 2j, -4": roots joined by commas and "and", as far as a root follows.
std::optional<std::size_t> read_roots(std::span<const Token> tokens, std::size_t k,
                                      std::vector<Root>& roots) {
  std::size_t end = k;
  std::optional<Root> root = read_root(tokens, k, end);
  if (!root) return std::nullopt;
  for (;;) {
    roots.push_back(*root);
    std::size_t next = end;
    if (next < tokens.size() && tokens[next].text == ",") ++next;
    if (next < tokens.size() && word_among(tokens[next], {"and"})) ++next;
    std::size_t after = next;
    root = next > end ? read_root(tokens, next, after) : std::nullopt;
    if (!root) break;
    end = after;
  }
  return ends_clause(tokens, end) ? std::optional<std::size_t>(end) : std::nullopt;
}

// "gain 4", "a gain of 4", "gain k = 4", "gain: 4": the number after the word "gain" alone. A word
// before "gain" ("DC gain", "static gain") never reaches here: it starts no item.
std::optional<std::size_t> read_gain(std::span<const Token> tokens, std::size_t k, ZeroPoleGain& form) {
  if (form.gain || !word_among(tokens[k], {"gain"})) return std::nullopt;
  ++k;
  if (k < tokens.size() && word_among(tokens[k], {"k"})) ++k;
  if (k < tokens.size() && (word_among(tokens[k], {"of", "is"}) || symbol_among(tokens[k], {"=", ":"}))) ++k;
  if (k >= tokens.size() || tokens[k].kind != TokenKind::Number || !std::isfinite(tokens[k].value) ||
      !ends_clause(tokens, k + 1))
    return std::nullopt;
  form.gain = tokens[k].value;
  return k + 1;
}

// One item of the form at `k`: roots ("zeros at -1 and -3", "a pole at 0", "poles: -1, -2", "no
// zeros") or the gain; one past it, or nothing.
std::optional<std::size_t> read_item(std::span<const Token> tokens, std::size_t k, ZeroPoleGain& form) {
  if (k < tokens.size() && word_among(tokens[k], {"a", "an", "its", "the"})) ++k;
  if (k >= tokens.size()) return std::nullopt;
  if (word_among(tokens[k], {"no"})) {
    std::size_t p = k + 1;
    if (p < tokens.size() && word_among(tokens[p], {"finite"})) ++p;
    if (p >= tokens.size() || !word_among(tokens[p], {"zeros"})) return std::nullopt;
    form.zeros_written = true;
    return p + 1;
  }
  if (!is_root_word(tokens[k])) return read_gain(tokens, k, form);
  form.zeros_written = form.zeros_written || is_zero_word(tokens[k]);
  std::vector<Root>& roots = is_zero_word(tokens[k]) ? form.zeros : form.poles;
  std::size_t p = k + 1;
  if (p < tokens.size() && word_among(tokens[p], {"are", "is", "lie", "lies"})) ++p;
  if (p < tokens.size() && (word_among(tokens[p], {"at"}) || symbol_among(tokens[p], {":", "="}))) ++p;
  if (p + 1 < tokens.size() && tokens[p].lower == "s" && tokens[p + 1].text == "=") p += 2;
  return read_roots(tokens, p, roots);
}

// The words that join two items: ",", ";", "and", "with" and their pairs (", and").
std::size_t after_joint(std::span<const Token> tokens, std::size_t k) {
  for (int n = 0; n < 2 && k < tokens.size(); ++n) {
    if (!symbol_among(tokens[k], {",", ";"}) && !word_among(tokens[k], {"and", "with"})) break;
    ++k;
  }
  return k;
}

// A root at the origin: the value at s = 0 is none or 0, so a gain written beside it is k.
bool has_root_at_origin(const ZeroPoleGain& form) {
  const auto at_origin = [](const Root& root) { return root.re == 0.0 && root.im == 0.0; };
  return std::any_of(form.zeros.begin(), form.zeros.end(), at_origin) ||
         std::any_of(form.poles.begin(), form.poles.end(), at_origin);
}

// How many roots the form writes, a pair written "re ± j im" counted twice.
std::size_t root_count(const ZeroPoleGain& form) {
  std::size_t count = 0;
  for (const std::vector<Root>* roots : {&form.zeros, &form.poles})
    for (const Root& root : *roots) count += root.pair ? 2 : 1;
  return count;
}

// The form whose first item starts at `start`: its items as far as one follows another. It holds
// poles and a gain, and says the gain is k: the zero-pole-gain triple writes its zeros (or "no
// zeros"), or a root lies at the origin. Poles and a gain alone ("a pole at -3 and a gain of 6")
// leave open whether the gain is k or the value at s = 0. Zeros and poles without a gain ("zeros
// -2±j, poles 0, -2, -4") write the roots of a ratio whose gain is not given: its k is written K,
// where they are three or more; a lone zero and pole are a compensator's corners ("zero 1, pole 10").
std::optional<ZeroPoleGain> read_form(std::span<const Token> tokens, std::size_t start) {
  ZeroPoleGain form{{}, {}, std::nullopt, false, start, start};
  std::optional<std::size_t> end = read_item(tokens, start, form);
  while (end) {
    form.end = *end;
    const std::size_t next = after_joint(tokens, *end);
    end = next > *end ? read_item(tokens, next, form) : std::nullopt;
  }
  if (form.end == start || form.poles.empty() ||
      (!form.gain && !(form.zeros_written && root_count(form) >= 3)) ||
      (form.gain && !(form.zeros_written || has_root_at_origin(form))))
    return std::nullopt;
  return form;
}

// Where the form says whose roots these are. `verb` is the "has" or "with" after a function's name
// ("G(s) has zeros ..."), which is then written "="; `named` whether it is.
struct Subject {
  bool fits;
  bool named;
  std::size_t verb;
};

// The model the form belongs to: the question's, when it opens a sentence or clause (after a
// comma too: "arrival angle, zeros -2±j, poles 0, -2, -4"), or follows
// "with" or "has" after a system, plant, model, transfer function or function's name. A process's
// gain is its static gain, and a closed loop, compensator or controller is another system than the
// one a page of G takes: left as written.
Subject subject_of(std::span<const Token> tokens, std::size_t start) {
  if (start == 0 || symbol_among(tokens[start - 1], {".", ",", ";", ":", "?", "!"})) return {true, false, 0};
  if (word_among(tokens[start - 1], {"system's", "plant's", "model's"})) return {true, false, 0};
  if (!word_among(tokens[start - 1], {"with", "has", "having"}) || start < 2) return {false, false, 0};
  const std::size_t verb = start - 1;
  std::size_t noun = verb - 1;
  if (noun >= 3 && tokens[noun].text == ")" && is_polynomial_variable(tokens[noun - 1]) &&
      tokens[noun - 2].text == "(")
    noun -= 3;
  if (tokens[noun].kind == TokenKind::Word && is_function_name(tokens[noun].text))
    return {true, word_among(tokens[verb], {"has", "with"}), verb};
  if (!word_among(tokens[noun], {"system", "plant", "model", "function"})) return {false, false, 0};
  if (tokens[noun].lower == "function" && noun > 0 && word_among(tokens[noun - 1], {"transfer"})) --noun;
  const bool qualified =
      noun > 0 && word_among(tokens[noun - 1], {"closed-loop", "loop", "feedback", "closed"});
  return {!qualified, false, 0};
}

// A number as its shortest text that reads back the same double ("2", "0.5", "1e-05").
std::string shortest_text(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::optional<rt::Rational> exact_value(double value) {
  if (value == 0.0) return rt::Rational(0);
  const std::optional<PolynomialRatio> read =
      read_polynomial_ratio(words::tokenize_text(shortest_text(value)));
  if (!read || read->num.size() != 1) return std::nullopt;
  return read->num.front();
}

// An exact rational as the decimal it is ("5", "1.69"); nothing for one without a short one.
std::optional<std::string> decimal_text(rt::Rational q) {
  const bool negative = q < 0;
  if (negative) q = -q;
  mpz_class scale = 1;
  for (std::size_t places = 0; places <= 40; ++places, scale *= 10) {
    rt::Rational scaled(q * scale);
    scaled.canonicalize();
    if (scaled.get_den() != 1) continue;
    std::string digits = scaled.get_num().get_str();
    if (places > 0) {
      if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
      digits.insert(digits.size() - places, ".");
    }
    return (negative ? "-" : "") + digits;
  }
  return std::nullopt;
}

// "s", "(s + 2)", "(s - 0.5)"; a pair "(s^2 + 2s + 5)" from (s - re)^2 + im^2 computed exactly.
std::optional<std::string> factor_text(const Root& root) {
  if (root.im == 0.0) {
    if (root.re == 0.0) return "s";
    return std::string("(s ") + (root.re < 0 ? "+ " : "- ") + shortest_text(std::fabs(root.re)) + ")";
  }
  const std::optional<rt::Rational> re = exact_value(root.re);
  const std::optional<rt::Rational> im = exact_value(root.im);
  if (!re || !im) return std::nullopt;
  const std::optional<std::string> middle = decimal_text(rt::Rational(-2 * *re));
  const std::optional<std::string> last = decimal_text(rt::Rational(*re * *re + *im * *im));
  if (!middle || !last) return std::nullopt;
  std::string text = "(s^2";
  if (*re != 0)
    text += (*re < 0 ? " + " : " - ") + (middle->front() == '-' ? middle->substr(1) : *middle) + "s";
  return text + " + " + *last + ")";
}

// The factors of the roots, a complex root written alone matched with its conjugate; nothing when
// one has none.
std::optional<std::string> factors_text(std::vector<Root> roots) {
  std::string text;
  while (!roots.empty()) {
    Root root = roots.front();
    roots.erase(roots.begin());
    if (root.im != 0.0 && !root.pair) {
      const auto conjugate = std::find_if(roots.begin(), roots.end(), [&](const Root& other) {
        return !other.pair && other.re == root.re && other.im == -root.im;
      });
      if (conjugate == roots.end()) return std::nullopt;
      roots.erase(conjugate);
    }
    const std::optional<std::string> factor = factor_text(root);
    if (!factor) return std::nullopt;
    text += *factor;
  }
  return text;
}

std::optional<std::string> ratio_text(const ZeroPoleGain& form) {
  const std::optional<std::string> zeros = factors_text(form.zeros);
  const std::optional<std::string> poles = factors_text(form.poles);
  if (!zeros || !poles) return std::nullopt;
  return (form.gain ? shortest_text(*form.gain) : std::string("K")) + *zeros + "/(" + *poles + ")";
}

// Poles or zeros written outside the form: the question asks about roots it gives, or about
// another system's.
bool names_other_roots(std::span<const Token> tokens, const ZeroPoleGain& form) {
  for (std::size_t k = 0; k < tokens.size(); ++k)
    if ((k < form.start || k >= form.end) && is_root_word(tokens[k])) return true;
  return false;
}

}  // namespace

std::vector<Token> zero_pole_gain_written_out(const std::vector<Token>& tokens) {
  for (std::size_t start = 0; start < tokens.size(); ++start) {
    const std::optional<ZeroPoleGain> form = read_form(tokens, start);
    if (!form) continue;
    const Subject subject = subject_of(tokens, start);
    const std::optional<std::string> ratio = ratio_text(*form);
    if (!subject.fits || !ratio || names_other_roots(tokens, *form)) return tokens;
    std::vector<Token> out(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(start));
    if (subject.named)
      out[subject.verb] = Token{"=", "=", tokens[subject.verb].value, true, TokenKind::Symbol};
    std::vector<Token> written = words::tokenize_text(*ratio);
    written.front().space_before = true;
    out.insert(out.end(), written.begin(), written.end());
    out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(form->end), tokens.end());
    return out;
  }
  return tokens;
}

}  // namespace ob::ask
