#include "search/typed_values.h"

#include <algorithm>
#include <regex>

#include "text/unicode_text.h"

namespace ob::search {
namespace {

// A kind of typed value: the pattern that writes it (on `value_text`, case kept) and the words
// that say it.
struct TypedKind {
  std::regex written;
  std::vector<std::string> words;
};

constexpr auto kSyntax = std::regex::ECMAScript | std::regex::optimize;

// A function of s written on a complex number: "G(j2)", "G(2+3j)".
const TypedKind kAtPoint{std::regex(R"([A-Za-z]\((j[0-9.]+|[-+]?[0-9.]+[-+][0-9.]*j|[0-9.]+j)\))", kSyntax),
                         {"transfer", "function", "complex", "point"}};
// A point of the s-plane named as s: "s = -1+j", "s=-3".
const TypedKind kSPoint{std::regex(R"((^|[^A-Za-z])s=[-+]?[0-9.j])", kSyntax), {"point"}};
// A system named by the letters loops are drawn with ("G(s)", "L(s)"), not a signal ("Y(s)"), or a
// ratio over a denominator of second order or more ("(s+4)/(s^2+3s+4)", "10/(s(s+1))"): a first
// order lag ("K/(tau s+1)") has pages of its own.
const TypedKind kTransferFunction{std::regex(R"([GHLP]\(s\)|/\([^)]*s(\^[2-9]|\())", kSyntax),
                                  {"transfer", "function"}};
// Powers of s or z outside a ratio: a polynomial on its own.
const TypedKind kSPolynomial{std::regex(R"(^[^/]*s\^[0-9][^/]*$)", kSyntax), {"polynomial"}};
const TypedKind kZPolynomial{std::regex(R"(^[^/]*z\^[0-9][^/]*$)", kSyntax), {"discrete", "polynomial"}};
// "x[k+1]", "x(k+1)", "x_{k+1}", "x[n+1]", "x(t+1)": a sequence a step ahead.
const TypedKind kDiscreteStateEquation{
    std::regex(R"([A-Za-z](\[[kn]\+1\]|\([knt]\+1\)|_\{?[kn]\+1))", kSyntax), {"discrete"}};
// A sequence some samples behind ("y[k-1]", "y(k-2)", "y_{k-1}"): a difference equation, the
// discrete transfer function that the pages taking one write in z.
const TypedKind kDifferenceEquation{
    std::regex(R"([A-Za-z](\[[kn]-[0-9]+\]|\([kn]-[0-9]+\)|_\{?[kn]-[0-9]))", kSyntax),
    {"discrete", "transfer", "function"}};
// "xdot = Ax + Bu" and "x[k+1] = A x[k]" with matrices, "xdot = a x + b u" with scalars.
const TypedKind kMatrixStateEquation{
    std::regex(R"((xdot|x'|dx/dt|x(\[[kn]\+1\]|\([knt]\+1\)|_\{?[kn]\+1\}?))=[^=]*[A-Z] ?x)", kSyntax),
    {"state"}};
const TypedKind kScalarStateEquation{std::regex(R"((xdot|x'|dx/dt)=[^=]*[a-z] ?x[-+][a-z] ?u)", kSyntax),
                                     {"scalar", "first", "order"}};

const TypedKind* const kKinds[] = {&kAtPoint,
                                   &kSPoint,
                                   &kTransferFunction,
                                   &kSPolynomial,
                                   &kZPolynomial,
                                   &kDiscreteStateEquation,
                                   &kDifferenceEquation,
                                   &kMatrixStateEquation,
                                   &kScalarStateEquation};

// A sequence written at its samples ("x[k+1]", "y[k]", "u(k)", "x_{k+1}", "x_k", "x(t+1)") or a function of
// z ("H(z)", "z^-1", "0.2/(z-0.8)", "gain at z = 1"): a system in discrete time.
const std::regex kDiscreteNotation(
    R"([A-Za-z](\[[kn]([-+][0-9]+)?\]|\([kn]([-+][0-9]+)?\)|\(t\+1\)|_(\{?[kn][-+]1|k([^A-Za-z0-9]|$)))|)"
    R"((^|[^A-Za-z])z(\^|[-+)]|=[-+0-9.])|[A-Z]\(z\)|[0-9(]z([^A-Za-z]|$))",
    kSyntax);
// A derivative of the state ("xdot = ...", "dx/dt", "x' = ..."; a transpose "x'Qx" is none): a
// system in continuous time.
const std::regex kContinuousNotation(R"(xdot|x_dot|dx/dt|x'=|ẋ)", kSyntax);
// A cost summed or integrated over a quadratic form ("sum x'Qx + u'Ru", "integral of x^T Q x"):
// summed over samples in discrete time, integrated in continuous time.
const std::regex kSummedCost(R"((^|[^A-Za-z])(sum|Σ|∑)( of)? ?x(_?k|\[k\])?('|\^T))", kSyntax);
const std::regex kIntegratedCost(R"((^|[^A-Za-z])(integral|∫)( of)? ?x(\(t\))?('|\^T))", kSyntax);

bool is_letter(char c) {
  return c >= 'a' && c <= 'z';
}

bool names_word(const std::string& lower, std::string_view word) {
  for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !is_letter(lower[at - 1])) && (end == lower.size() || !is_letter(lower[end])))
      return true;
  }
  return false;
}

bool is_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The query with white space kept only between two letters or digits, as one blank: "s = -1 + j"
// is "s=-1+j", while "K at s" keeps the blanks that tell its words apart.
std::string value_text(std::string_view query) {
  std::string text;
  bool blank = false;
  for (const char c : query) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      blank = true;
      continue;
    }
    if (blank && !text.empty() && is_alphanumeric(text.back()) && is_alphanumeric(c)) text += ' ';
    text += c;
    blank = false;
  }
  return text;
}

}  // namespace

std::vector<std::string> typed_value_words(std::string_view query) {
  const std::string text = value_text(query);
  std::vector<std::string> words;
  for (const TypedKind* kind : kKinds) {
    if (!std::regex_search(text, kind->written)) continue;
    for (const std::string& word : kind->words)
      if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
  }
  return words;
}

Domain named_domain(std::string_view text) {
  const std::string lower = text::to_lower_full(text);
  constexpr std::string_view kDiscrete[] = {"discrete", "digital", "sampled"};
  const bool discrete = std::any_of(std::begin(kDiscrete), std::end(kDiscrete),
                                    [&](std::string_view word) { return names_word(lower, word); });
  const bool continuous = names_word(lower, "continuous");
  if (discrete == continuous) return Domain::Unsaid;
  return discrete ? Domain::Discrete : Domain::Continuous;
}

Domain joined_domain(Domain a, Domain b) {
  if (a == Domain::Unsaid) return b;
  if (b == Domain::Unsaid || a == b) return a;
  return Domain::Unsaid;
}

Domain written_domain(std::string_view query) {
  const std::string text = value_text(query);
  const bool discrete = std::regex_search(text, kDiscreteNotation) || std::regex_search(text, kSummedCost);
  const bool continuous =
      std::regex_search(text, kContinuousNotation) || std::regex_search(text, kIntegratedCost);
  const Domain notation = discrete == continuous ? Domain::Unsaid
                          : discrete             ? Domain::Discrete
                                                 : Domain::Continuous;
  return joined_domain(notation, named_domain(query));
}

}  // namespace ob::search
