#include "formula/formula_normalise.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "runtime/re_module.h"
#include "runtime/re_search.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::formula {
namespace {

// Typographic characters and their formula spellings, applied in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kCharacterRewrites = {{
    {"^", "**"},
    {"\u2212", "-"},
    {"\u00B7", "*"},
    {"\u00D7", "*"},
    {"\u03C0", "pi"},
    {"\u03B8", "theta"},
    {"{", "("},
    {"}", ")"},
    {"[", "("},
    {"]", ")"},
}};

// The superscript digits and the digits they stand for.
constexpr std::array<std::pair<std::string_view, char>, 2> kSuperscriptDigits = {
    {{"\u00B2", '2'}, {"\u00B3", '3'}}};

// A function raised to a power of digits right before its bracket: 'sin**2(' (the longer
// names first, so that 'sinh' is not read as 'sin'). Only a letter or "_" before the name joins
// it to another word: a digit or ")" before it is a product, as in '2sin^2(x)'.
constexpr char kFunctionPowerPattern[] =
    R"((?<![A-Za-z_])(arcsin|arccos|arctan|sinh|cosh|tanh|asin|acos|atan|sqrt|sin|cos|tan|sec|csc|cot|exp|log|ln))"
    R"(\s*\*\*\s*(\d+)\s*\()";
// More than this many function powers in one formula stay as written.
constexpr int kMaxFunctionPowers = 4;

constexpr std::array<std::string_view, 19> kFunctionNames = {
    "ln",   "sin",  "cos",  "tan",  "sec",  "csc",  "cot",    "exp",    "log",    "sinh",
    "cosh", "tanh", "asin", "acos", "atan", "sqrt", "arcsin", "arccos", "arctan",
};
constexpr std::array<std::string_view, 6> kSingleNames = {"x", "y", "z", "t", "e", "pi"};
// Runs of these letters are products of one-letter names: "xy" is x*y.
constexpr std::string_view kJoinableLetters = "xyzte";

// A digit before a letter or bracket that does not start an exponent ("2x", "3 (t+1)"), and a
// closing bracket before a letter, digit or bracket ('(x+1)(x-1)').
constexpr char kDigitJuxtaposition[] = R"((\d)\s*(?![eE][-+]?\d)([A-Za-z(]))";
constexpr char kBracketJuxtaposition[] = R"(\)\s*([A-Za-z0-9(]))";

[[noreturn]] void fixed_pattern_failed() {
  std::fputs("fatal: a fixed pattern\n", stderr);
  std::abort();
}

// The compiled re.Pattern value (held by the caller while it is used).
rt::PyValue fixed_pattern(std::string_view text) {
  rt::PyResult compiled = rt::re_compile(text);
  if (!compiled.ok()) fixed_pattern_failed();
  return std::move(compiled).value();
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out.append(to);
    start = at + from.size();
  }
  out.append(text, start);
  text = std::move(out);
}

// The superscript digit at text[at], or nothing.
const std::pair<std::string_view, char>* superscript_digit_at(std::string_view text, std::size_t at) {
  for (const auto& superscript : kSuperscriptDigits)
    if (text.substr(at, superscript.first.size()) == superscript.first) return &superscript;
  return nullptr;
}

// A run of superscript digits is one exponent ('x²³' is x**23). Digits or a point right after
// the run stay apart from it: the exponent is bracketed, so digits are a factor ('x²3' is
// x**(2)*3) and a point is refused as after any bracket ('x².5' as 'sin(x).5').
std::string rewrite_superscript_powers(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::string exponent;
    while (const auto* superscript = superscript_digit_at(text, i)) {
      exponent += superscript->second;
      i += superscript->first.size();
    }
    if (exponent.empty()) {
      out += text[i++];
      continue;
    }
    const bool number_follows = i < text.size() && (text::is_ascii_digit(text[i]) || text[i] == '.');
    out += number_follows ? "**(" + exponent + ")" : "**" + exponent;
  }
  return out;
}

// The byte just after the ")" that closes the "(" at open, or nothing when the text ends first.
std::optional<std::size_t> after_closing_bracket(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i + 1;
  }
  return std::nullopt;
}

// 'sin**2(x)' becomes '(sin(x)**2)', at most kMaxFunctionPowers times. The power stays inside
// the brackets, so digits after the argument are a factor: 'sin^2(x)3' is 3*sin(x)**2.
std::string rewrite_function_powers(std::string text) {
  const rt::PyValue pattern = fixed_pattern(kFunctionPowerPattern);
  for (int round = 0; round < kMaxFunctionPowers; ++round) {
    rt::PyValue subject = rt::make_str(text);
    rt::PyResult found = rt::re_match(pattern.payload_as<rt::PyPattern>(), "search", subject, 0);
    if (!found.ok() || found.value().is_none()) break;
    const rt::re::Spans& spans = found.value().payload_as<rt::PyMatch>().spans;
    const std::size_t open = spans[0].end - 1;
    const std::optional<std::size_t> end = after_closing_bracket(text, open);
    if (!end) break;
    std::string rewritten = text.substr(0, spans[0].begin);
    rewritten += '(';
    rewritten += rt::re::group_text(text, spans[1]);
    rewritten.append(text, open, *end - open);
    rewritten += "**";
    rewritten += rt::re::group_text(text, spans[2]);
    rewritten += ')';
    rewritten.append(text, *end);
    text = std::move(rewritten);
  }
  return text;
}

template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N>& words) {
  for (std::string_view w : words)
    if (w == word) return true;
  return false;
}

// One run of letters as the formula means it: "xy" is 'x*y', "x(" is 'x*('.
std::string split_identifier(std::string_view run, bool before_bracket) {
  const std::string_view suffix = before_bracket ? "*" : "";
  if (is_one_of(run, kFunctionNames)) return std::string(run);
  if (is_one_of(run, kSingleNames)) return std::string(run) + std::string(suffix);
  if (run.find_first_not_of(kJoinableLetters) != std::string_view::npos) return std::string(run);
  std::string joined;
  for (char letter : run) {
    if (!joined.empty()) joined += '*';
    joined += letter;
  }
  return joined + std::string(suffix);
}

std::string split_identifiers(const std::string& text) {
  const rt::PyValue pattern = fixed_pattern("[A-Za-z_]+");
  auto runs = rt::re_collect_captures(pattern.payload_as<rt::PyPattern>(), text);
  if (!runs.ok()) return text;
  std::string out;
  std::size_t copied = 0;
  for (const rt::re::Spans& spans : runs.value()) {
    const rt::re::GroupSpan& run = spans[0];
    out.append(text, copied, run.begin - copied);
    const bool before_bracket = run.end < text.size() && text[run.end] == '(';
    out += split_identifier(std::string_view(text).substr(run.begin, run.end - run.begin), before_bracket);
    copied = run.end;
  }
  out.append(text, copied);
  return out;
}

}  // namespace

std::string pattern_rewrite(std::string_view pattern, std::string_view replacement, std::string_view text) {
  const rt::PyValue compiled = fixed_pattern(pattern);
  rt::PyResult result =
      rt::re_sub(compiled.payload_as<rt::PyPattern>(), rt::make_str(replacement), rt::make_str(text));
  if (!result.ok() || !result.value().is(rt::Kind::Str)) return std::string(text);
  return result.value().as_str();
}

std::optional<std::string> normalise_formula_text(std::string_view text) {
  const std::string_view trimmed = text::trim_white_space(text);
  if (trimmed.empty() || text::code_point_count(text) > kMaxFormulaChars) return std::nullopt;
  std::string normal(trimmed);
  for (const auto& [from, to] : kCharacterRewrites) replace_all(normal, from, to);
  normal = split_identifiers(rewrite_function_powers(rewrite_superscript_powers(normal)));
  normal = pattern_rewrite(kDigitJuxtaposition, R"(\1*\2)", normal);
  return pattern_rewrite(kBracketJuxtaposition, R"()*\1)", normal);
}

}  // namespace ob::formula
