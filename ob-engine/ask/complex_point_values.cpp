// A complex point or pole written in the question ("s = -1 + 2j", "poles at -2 ± 3j", "z = 0.8 +
// 0.3j") placed on the two inputs that take its real and imaginary parts, and a part written alone
// under its name ("Im z = 0").

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ask/binding_state.h"
#include "ask/value_context.h"
#include "ask/value_words.h"
#include "ask/written_complex_points.h"
#include "ask/written_number.h"
#include "text/ascii.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

enum class Plane { S, Z };

// The capability's inputs for the parts of one complex number, as their meanings say.
struct PartInputs {
  const core::InputSpec* re;
  const core::InputSpec* im;
  bool negated_re;  // the real part is written -re ("the poles' real part is -sigma")
  bool takes_pair;  // the upper pole of a conjugate pair, where the point is a pole
  Plane plane;
};

bool says(const core::InputSpec& input, std::string_view words) {
  return input.meaning.find(words) != std::string::npos;
}

// The one number input whose meaning says `words`, or null when none or several do.
const core::InputSpec* sole_input_saying(const core::ProcedureSpec& procedure, std::string_view words) {
  const core::InputSpec* found = nullptr;
  for (const core::InputSpec& input : procedure.inputs) {
    if (!in_family(input, TypeFamily::Number) || !says(input, words)) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

std::optional<PartInputs> part_inputs(const core::ProcedureSpec& procedure) {
  const core::InputSpec* re = sole_input_saying(procedure, "real part");
  const core::InputSpec* im = sole_input_saying(procedure, "imaginary part");
  if (re == nullptr || im == nullptr) return std::nullopt;
  return PartInputs{re, im, says(*re, "real part is -" + re->symbol), says(*im, "pole"),
                    says(*re, "discrete") ? Plane::Z : Plane::S};
}

// The plane a point's name writes it in: "s", "s0", "s_1", "z", "z0".
std::optional<Plane> plane_of_name(const std::string& lower) {
  if (lower.empty() || (lower[0] != 's' && lower[0] != 'z')) return std::nullopt;
  std::string_view rest = std::string_view(lower).substr(1);
  if (rest.starts_with('_')) rest.remove_prefix(1);
  if (rest.size() > 1 || (rest.size() == 1 && !text::is_ascii_digit_run(rest))) return std::nullopt;
  return lower[0] == 's' ? Plane::S : Plane::Z;
}

// The first of `words` among the words right before an unnamed point ("the s-plane pole", "zeros
// at"); nothing when they write none of them.
std::optional<std::string_view> word_before(std::span<const Token> tokens, std::size_t start,
                                            std::initializer_list<std::string_view> words) {
  for (std::size_t k = start; k-- > 0 && start - k <= 4 && tokens[k].kind == TokenKind::Word;)
    for (const std::string_view word : words)
      if (tokens[k].lower == word) return word;
  return std::nullopt;
}

// The plane the words right before an unnamed point write it in ("the s-plane pole", "the
// discrete pole"); nothing when they name none.
std::optional<Plane> plane_named_before(std::span<const Token> tokens, std::size_t start) {
  const std::optional<std::string_view> word =
      word_before(tokens, start, {"s-plane", "continuous", "z-plane", "discrete"});
  if (!word) return std::nullopt;
  return *word == "s-plane" || *word == "continuous" ? Plane::S : Plane::Z;
}

// The words right before an unnamed point call it a zero ("zeros at -1 ± 2j"), which no input
// for a pole or a point takes, or a pole where the parts are a test point's ("leave the pole at
// -1+j2" names a pole of the locus, no point to test).
bool zero_named_before(std::span<const Token> tokens, std::size_t start, const PartInputs& parts) {
  if (word_before(tokens, start, {"zero", "zeros"})) return true;
  return !says(*parts.re, "pole") && word_before(tokens, start, {"pole", "poles"}).has_value();
}

// Where the point's writing starts: at its name before "=" or ":" ("s0 = -1 + 2j"), or at the
// point itself.
struct PointName {
  std::size_t first;
  std::optional<std::string> name;
};

PointName point_name(std::span<const Token> tokens, std::size_t start) {
  if (start >= 2 && (tokens[start - 1].text == "=" || tokens[start - 1].text == ":") &&
      tokens[start - 2].kind == TokenKind::Word)
    return PointName{start - 2, tokens[start - 2].lower};
  return PointName{start, std::nullopt};
}

void bind_parts(Binding& b, const PartInputs& parts, const WrittenComplex& point) {
  if (b.bound.contains(parts.re->symbol)) b.doubt(fill("{} is given twice", {parts.re->symbol}));
  b.bind(parts.re->symbol, core::InputValue::floating(parts.negated_re ? 0.0 - point.re : point.re));
  b.bind(parts.im->symbol, core::InputValue::floating(point.im));
  b.pair_placed = point.pair;
}

// The point at `start` on the capability's parts, or a doubt where it is written in the other
// plane, as a zero, or as a pair where one point is asked. A point named by anything but a point's name
// ("T = 1 + 2j") is left to that name's value.
void place_point(Binding& b, const PartInputs& parts, std::size_t start, const WrittenComplex& point) {
  const PointName named = point_name(b.tokens, start);
  const std::optional<Plane> plane =
      named.name ? plane_of_name(*named.name) : plane_named_before(b.tokens, start);
  if (named.name && !plane) return;
  b.take(named.first, point.end);
  const std::string written = written_text(b.tokens, named.first, point.end);
  if ((plane && *plane != parts.plane) || (!named.name && zero_named_before(b.tokens, start, parts))) {
    b.doubt(fill("'{}' is not read as a value of {} and {}", {written, parts.re->symbol, parts.im->symbol}));
    ++b.reading.unread;
  } else if (point.pair && !parts.takes_pair) {
    b.doubt(
        fill("'{}' writes two points; {} and {} take one", {written, parts.re->symbol, parts.im->symbol}));
    ++b.reading.unread;
  } else {
    bind_parts(b, parts, point);
  }
}

// The part a word names of the point after it: "Re" the real part, "Im" the imaginary one.
const core::InputSpec* part_named(const PartInputs& parts, const std::string& lower) {
  if (lower == "re" && !parts.negated_re) return parts.re;
  return lower == "im" ? parts.im : nullptr;
}

// "Im z = 0", "Re(s) = -2": a part of the point the plane's letter names, written alone, is that
// part's value.
void place_named_part(Binding& b, const PartInputs& parts, std::size_t p) {
  const std::span<const Token> t = b.tokens;
  const core::InputSpec* part = part_named(parts, t[p].lower);
  if (part == nullptr || p + 3 >= t.size()) return;
  std::size_t name = p + 1;
  const bool bracketed = t[name].text == "(" && p + 5 < t.size() && t[name + 2].text == ")";
  if (bracketed) ++name;
  const std::size_t mark = bracketed ? name + 2 : name + 1;
  const std::optional<Plane> plane = plane_of_name(t[name].lower);
  if (!plane || *plane != parts.plane || t[mark].text != "=" || !starts_written_number(t, mark + 1)) return;
  const WrittenNumber number = read_written_number(t, mark + 1);
  if (!number.value || unit_after(b, number.end - 1) || value_changed_after(b, number.end)) return;
  // The same number again, as "the real pole z = 0.6 (Im z = 0)" writes it, says it once more.
  if (const auto given = b.bound.find(part->symbol);
      given != b.bound.end() && !same_plain_number(given->second, *number.value))
    b.doubt(fill("{} is given twice", {part->symbol}));
  b.bind(part->symbol, plain_number_value(number, *number.value));
  b.take(p, number.end);
}

// One past the words right after a point's number that put it on the real axis ("(real)", "on
// the real axis"); nothing when they are not written there. "(real part)" names only a part.
std::optional<std::size_t> real_axis_written_after(std::span<const Token> t, std::size_t end) {
  const auto written = [&](std::size_t k, std::initializer_list<std::string_view> words) {
    std::size_t at = k;
    for (const std::string_view word : words)
      if (at >= t.size() || t[at++].lower != word) return false;
    return true;
  };
  if (written(end, {"(", "real", ")"})) return end + 3;
  if (written(end, {"on", "the", "real", "axis"})) return end + 4;
  return std::nullopt;
}

// Where a real root's name written before the point's letter at `p` starts ("the real pole z =
// 0.9", "a real pole at z = 0.5"): the point lies on the real axis. Nothing when none is written.
std::optional<std::size_t> real_root_written_before(std::span<const Token> t, std::size_t p) {
  const std::size_t noun = p > 0 && t[p - 1].lower == "at" ? p - 2 : p - 1;
  if (noun >= 1 && noun < p && is_one_of(t[noun].lower, {"pole", "root", "eigenvalue"}) &&
      t[noun - 1].lower == "real")
    return noun - 1;
  return std::nullopt;
}

// Where the number of a pole named by its plane's letter starts ("s pole -0.5", "z pole at 0.9"):
// a pole written as one real number is a real pole, as a complex one is written with both parts.
// Nothing when no real number alone is written there.
std::optional<std::size_t> real_pole_number(std::span<const Token> t, std::size_t p) {
  std::size_t k = p + 1;
  if (k >= t.size() || t[k].lower != "pole") return std::nullopt;
  ++k;
  if (k < t.size() && (t[k].lower == "at" || t[k].text == "=")) ++k;
  if (k >= t.size() || !starts_written_number(t, k) || read_written_complex(t, k)) return std::nullopt;
  return k;
}

// "z = 0.8 (real)", "z = 0.6 on the real axis", "the real pole z = 0.9", "s pole -0.5": a point
// written as a real number under the plane's letter that the words around it put on the real axis
// has no imaginary part.
void place_real_point(Binding& b, const PartInputs& parts, std::size_t p) {
  const std::span<const Token> t = b.tokens;
  const std::optional<Plane> plane = plane_of_name(t[p].lower);
  if (!plane || *plane != parts.plane || p + 2 >= t.size()) return;
  const std::optional<std::size_t> pole_number = real_pole_number(t, p);
  if (!pole_number && (t[p + 1].text != "=" || !starts_written_number(t, p + 2))) return;
  const WrittenNumber number = read_written_number(t, pole_number.value_or(p + 2));
  std::optional<std::size_t> named_real = pole_number ? std::optional(p) : real_root_written_before(t, p);
  if (unit_after(b, number.end - 1) || value_changed_after(b, number.end)) named_real.reset();
  const std::optional<std::size_t> end =
      named_real ? std::optional(number.end) : real_axis_written_after(t, number.end);
  if (!number.value || !end) return;
  bind_parts(b, parts, WrittenComplex{*number.value, 0.0, false, number.end});
  b.take(named_real.value_or(p), *end);
}

// The capability gives the value of the function named `name` ("G_re" of G).
bool gives_value_of(const core::ProcedureSpec& procedure, const std::string& name) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                     [&](const core::OutputSpec& output) { return output.symbol.starts_with(name + "_"); });
}

// "G(2+1j)", "G(-1 + 2j)": a point written as the whole argument of a function whose value the
// capability gives is the point it is evaluated at. One past the argument's ")", or `p`.
std::size_t place_function_argument(Binding& b, const PartInputs& parts, std::size_t p) {
  const std::span<const Token> t = b.tokens;
  if (parts.plane != Plane::S || p + 3 >= t.size() || !is_function_name(t[p].text) || t[p + 1].text != "(" ||
      t[p + 1].space_before || !gives_value_of(b.procedure, t[p].text))
    return p;
  std::size_t close = p + 2;
  while (close < t.size() && t[close].text != ")" && t[close].text != "(") ++close;
  if (close >= t.size() || t[close].text != ")") return p;
  const std::optional<WrittenComplex> point = read_written_complex(t.subspan(p + 2, close - p - 2), 0);
  if (!point || point->pair || point->end != close - p - 2) return p;
  bind_parts(b, parts, *point);
  b.valued_function = t[p].text;
  b.take(p, close + 1);
  return close + 1;
}

}  // namespace

bool sibling_lacks_function_value(const Binding& b, const core::ProcedureSpec& sibling) {
  return !b.valued_function.empty() && !gives_value_of(sibling, b.valued_function);
}

bool sibling_lacks_placed_pair(const Binding& b, const core::ProcedureSpec& sibling) {
  return b.pair_placed && !part_inputs(sibling);
}

void bind_complex_points(Binding& b) {
  const std::optional<PartInputs> parts = part_inputs(b.procedure);
  if (!parts) return;
  for (std::size_t p = 0; p < b.tokens.size(); ++p) {
    if (b.used[p]) continue;
    if (const std::size_t end = place_function_argument(b, *parts, p); end > p) {
      p = end - 1;
      continue;
    }
    if (b.tokens[p].kind == TokenKind::Word) place_named_part(b, *parts, p);
    if (!b.used[p] && b.tokens[p].kind == TokenKind::Word) place_real_point(b, *parts, p);
    if (b.used[p]) continue;
    if (const std::optional<WrittenComplex> point = read_written_complex(b.tokens, p)) {
      place_point(b, *parts, p, *point);
      p = point->end - 1;
    }
  }
}

}  // namespace ob::ask
