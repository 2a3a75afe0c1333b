#include "ask/time_domains.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/asked_result.h"
#include "ask/binding_state.h"
#include "ask/function_notation.h"
#include "ask/pack_text_words.h"
#include "ask/symbol_equations.h"
#include "ask/text_memo.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::array<std::string_view, 7> kDiscreteWords = {
    "discrete", "discrete-time", "sampled", "sampled-data", "digital", "z-domain", "z-plane"};
constexpr std::array<std::string_view, 5> kContinuousWords = {"continuous", "continuous-time", "laplace",
                                                              "s-domain", "s-plane"};
// A conversion from one domain to the other works in both.
constexpr std::array<std::string_view, 3> kConversionWords = {"discretization", "discretize", "c2d"};
// The words a twin's name may differ by.
constexpr std::array<std::string_view, 5> kDomainNameWords = {"discrete", "continuous", "time", "digital",
                                                              "sampled"};

template <std::size_t N>
bool domain_table_holds(const std::array<std::string_view, N>& table, std::string_view word) {
  return std::find(table.begin(), table.end(), word) != table.end();
}

// The variable at `i` is the argument of a function written against its name ("H(z)", "G(s)").
bool is_argument(std::span<const Token> tokens, std::size_t i) {
  return i >= 2 && token_written_as(tokens, i - 1, "(") && !tokens[i - 1].space_before &&
         tokens[i - 2].kind == TokenKind::Word && tokens[i - 2].text.size() <= 2 &&
         token_written_as(tokens, i + 1, ")");
}

// The variable at `i` is given a value as a function's argument ("G(z=1)", "H(s = 0)").
bool is_argument_given(std::span<const Token> tokens, std::size_t i) {
  return i >= 2 && token_written_as(tokens, i - 1, "(") && !tokens[i - 1].space_before &&
         tokens[i - 2].kind == TokenKind::Word && tokens[i - 2].text.size() <= 2 &&
         token_written_as(tokens, i + 1, "=");
}

// The variable at `i` is a function's argument, raised to a power ("z^-1"), or the variable
// polynomial coefficients are written in ("numerator in s", "highest power of s first", "num z =
// [1, 0.5]").
bool writes_variable(std::span<const Token> tokens, std::size_t i, std::string_view variable) {
  if (tokens[i].lower != variable) return false;
  const bool ends_phrase = i + 1 == tokens.size() || tokens[i + 1].kind != TokenKind::Word;
  const bool in = i >= 1 && tokens[i - 1].lower == "in" && ends_phrase;
  const bool power_of = i >= 2 && tokens[i - 1].lower == "of" && tokens[i - 2].lower == "power";
  const bool after_polynomial =
      i >= 1 && ends_phrase && (tokens[i - 1].lower == "num" || tokens[i - 1].lower == "den");
  return is_argument(tokens, i) || is_argument_given(tokens, i) || token_written_as(tokens, i + 1, "^") ||
         in || power_of || after_polynomial;
}

struct DomainWords {
  std::string discrete;
  std::string continuous;
  bool conversion = false;
};

void read_domain_words(std::span<const Token> tokens, DomainWords& found) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.kind != TokenKind::Word) continue;
    // A state or difference equation written in samples ("x[k+1] = A x[k]", "y(k)").
    if (const std::optional<std::string> sampled = sample_index_notation(tokens, i);
        sampled && found.discrete.empty())
      found.discrete = *sampled;
    // A discrete-time Lyapunov or Riccati equation ("A' P A - P + Q = 0").
    if (const std::optional<std::string> product = discrete_time_product(tokens, i);
        product && found.discrete.empty())
      found.discrete = *product;
    const std::string written =
        is_argument(tokens, i) ? tokens[i - 2].text + "(" + token.text + ")" : token.text;
    if (found.discrete.empty() &&
        (domain_table_holds(kDiscreteWords, token.lower) || writes_variable(tokens, i, "z")))
      found.discrete = written;
    if (found.continuous.empty() &&
        (domain_table_holds(kContinuousWords, token.lower) || writes_variable(tokens, i, "s")))
      found.continuous = written;
    found.conversion = found.conversion || domain_table_holds(kConversionWords, token.lower);
  }
}

// Made once per name: finding a twin reads every capability's name.
SharedWords twin_name_words(const std::string& name) {
  thread_local TextMemo<std::vector<std::string>> memo;
  return remembered(memo, name, [](const std::string& n) {
    std::vector<std::string> words = name_head_words(n);
    std::erase_if(words, [](const std::string& w) {
      return domain_table_holds(kDomainNameWords, w) || is_domain_word(w);
    });
    return words;
  });
}

std::vector<std::string> input_symbols(const core::ProcedureSpec& procedure) {
  std::vector<std::string> symbols;
  for (const core::InputSpec& input : procedure.inputs) symbols.push_back(input.symbol);
  std::sort(symbols.begin(), symbols.end());
  return symbols;
}

}  // namespace

NamedDomain named_domain(std::span<const Token> tokens) {
  DomainWords found;
  read_domain_words(tokens, found);
  if (!found.discrete.empty() && found.continuous.empty()) return {TimeDomain::Discrete, found.discrete};
  if (found.discrete.empty() && !found.continuous.empty()) return {TimeDomain::Continuous, found.continuous};
  return {};
}

TimeDomain capability_domain(const core::ProcedureSpec& procedure) {
  DomainWords found;
  read_domain_words(*text_tokens(procedure.name), found);
  for (const std::string& keyword : procedure.keywords) read_domain_words(*text_tokens(keyword), found);
  for (const core::InputSpec& input : procedure.inputs) read_domain_words(*text_tokens(input.meaning), found);
  if (found.conversion || (!found.discrete.empty() && !found.continuous.empty())) return TimeDomain::Either;
  return found.discrete.empty() ? TimeDomain::Continuous : TimeDomain::Discrete;
}

const core::ProcedureSpec* domain_twin(const core::Pack& pack, const core::ProcedureSpec& procedure,
                                       TimeDomain domain) {
  const SharedWords name = twin_name_words(procedure.name);
  const std::vector<std::string> inputs = input_symbols(procedure);
  for (const core::ProcedureSpec& other : pack.procedures)
    // The domain reads every text of the capability: asked last, of the few that can be the twin.
    if (&other != &procedure && other.inputs.size() == procedure.inputs.size() &&
        input_symbols(other) == inputs && *twin_name_words(other.name) == *name &&
        capability_domain(other) == domain)
      return &other;
  return nullptr;
}

std::string other_domain_doubt(const NamedDomain& named) {
  const bool discrete = named.domain == TimeDomain::Discrete;
  return std::string("the question is about a ") + (discrete ? "discrete" : "continuous") +
         "-time system ('" + named.written + "'), and this capability works in " +
         (discrete ? "continuous" : "discrete") + " time";
}

bool names_the_converted_equivalent(const core::ProcedureSpec& procedure, std::string_view word) {
  return word == "equivalent" && capability_domain(procedure) == TimeDomain::Either;
}

bool is_domain_word(std::string_view word) {
  return domain_table_holds(kDiscreteWords, word) || domain_table_holds(kContinuousWords, word);
}

}  // namespace ob::ask
