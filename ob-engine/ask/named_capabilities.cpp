#include "ask/named_capabilities.h"

#include <optional>
#include <string_view>

#include "ask/asked_result.h"
#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "ask/symbol_spelling.h"
#include "ask/written_keywords.h"
#include "text/ascii.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The texts a capability is named by: its keywords, its documented questions' openings before
// ":" and its key without the model's prefix when that has two words or more ("ctrb_gramian",
// "ctrb gramian"). The head of its title is no such name: "damping ratio" heads two titles and is
// asked of many capabilities.
std::vector<std::string> capability_names(const core::ProcedureSpec& procedure) {
  std::vector<std::string> names(procedure.keywords.begin(), procedure.keywords.end());
  for (const std::string& question : procedure.questions)
    if (const std::size_t colon = question.find(':'); colon != std::string::npos && colon > 0)
      names.push_back(question.substr(0, colon));
  if (const std::vector<std::string> key = key_abbreviation(procedure); key.size() >= 2) {
    std::string spaced;
    for (const std::string& word : key) spaced += (spaced.empty() ? "" : " ") + word;
    names.push_back(spaced);
    names.push_back(procedure.key.substr(procedure.key.find('_') + 1));
  }
  return names;
}

bool is_value(std::span<const Token> tokens, std::size_t i) {
  return i < tokens.size() && (tokens[i].kind == TokenKind::Number || tokens[i].kind == TokenKind::Group);
}

// The span names the value written after it ("Ts = 2", "Mr: 1.2", "Tp 0.4"); a colon before the
// named values ("peak time: zeta = 0.5") ends a capability's name instead.
bool names_a_value_after(std::span<const Token> tokens, std::size_t end) {
  if (end >= tokens.size()) return false;
  return tokens[end].text == "=" || is_value(tokens, end) ||
         (tokens[end].text == ":" && is_value(tokens, end + 1));
}

std::size_t piece_count(std::span<const Token> tokens, std::size_t first, std::size_t last) {
  return word_pieces(tokens.subspan(first, last - first)).size();
}

// The token range of the longest name of the capability the question writes whole, other than one
// it negates; an empty range when it writes none.
std::pair<std::size_t, std::size_t> longest_name_span(const core::ProcedureSpec& procedure,
                                                      std::span<const Token> tokens) {
  std::pair<std::size_t, std::size_t> longest{0, 0};
  std::size_t most = 0;
  for (const auto& [first, last] : written_texts(capability_names(procedure), tokens))
    if (!names_a_value_after(tokens, last) && !written_after_negation(tokens, first) &&
        !(last == first + 1 && time_unit_of_number(tokens, first)) &&
        piece_count(tokens, first, last) > most) {
      most = piece_count(tokens, first, last);
      longest = {first, last};
    }
  return longest;
}

// The most word pieces of a name of the capability the question writes whole.
std::size_t longest_name_written(const core::ProcedureSpec& procedure, std::span<const Token> tokens) {
  const auto [first, last] = longest_name_span(procedure, tokens);
  return piece_count(tokens, first, last);
}

}  // namespace

namespace {

// Every capability's keywords are read for each capability the question may be: only a question
// that negates anything needs them.
bool negates_anything(std::span<const Token> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (written_after_negation(tokens, i)) return true;
  return false;
}

}  // namespace

bool written_after_negation(std::span<const Token> tokens, std::size_t first) {
  std::size_t i = first;
  if (i > 0 && (tokens[i - 1].lower == "the" || tokens[i - 1].lower == "a" || tokens[i - 1].lower == "an"))
    --i;
  if (i >= 1 && (tokens[i - 1].lower == "not" || tokens[i - 1].lower == "without")) return true;
  return i >= 2 && ((tokens[i - 2].lower == "rather" && tokens[i - 1].lower == "than") ||
                    (tokens[i - 2].lower == "instead" && tokens[i - 1].lower == "of"));
}

std::vector<std::pair<std::size_t, std::size_t>> negated_symbol_names(const core::Pack& pack,
                                                                      std::span<const Token> tokens) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  if (!negates_anything(tokens)) return spans;
  for (const core::ProcedureSpec& procedure : pack.procedures)
    for (const auto& span : written_symbol_keywords(procedure, tokens))
      if (written_after_negation(tokens, span.first)) spans.push_back(span);
  return spans;
}

std::vector<std::string> written_name_pieces(const core::ProcedureSpec& procedure,
                                             std::span<const Token> tokens) {
  const auto [first, last] = longest_name_span(procedure, tokens);
  return word_pieces(tokens.subspan(first, last - first));
}

std::vector<std::string> named_capabilities(const core::Pack& pack, std::span<const Token> tokens) {
  std::vector<std::string> keys;
  std::size_t longest = 0;
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    const std::size_t length = longest_name_written(procedure, tokens);
    if (length == 0 || length < longest) continue;
    if (length > longest) keys.clear();
    longest = length;
    keys.push_back(procedure.key);
  }
  return keys;
}

namespace {

bool is_symbol(const core::Pack& pack, std::string_view word) {
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    for (const core::InputSpec& input : procedure.inputs)
      if (text::equals_ignoring_ascii_case(input.symbol, word)) return true;
    for (const core::OutputSpec& output : procedure.outputs)
      if (text::equals_ignoring_ascii_case(output.symbol, word)) return true;
  }
  return false;
}

// The key the word writes, without the model's prefix, or nothing; a word that is also the
// symbol of a value ("dc_gain") stays that symbol.
std::optional<std::string_view> written_key(const core::Pack& pack, std::string_view word) {
  if (word.find('_') == std::string_view::npos || is_symbol(pack, word)) return std::nullopt;
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    const std::string_view key = procedure.key;
    const std::string_view bare = key.substr(key.find('_') + 1);
    if (text::equals_ignoring_ascii_case(key, word) || text::equals_ignoring_ascii_case(bare, word))
      return bare;
  }
  return std::nullopt;
}

}  // namespace

std::vector<Token> keys_as_words(const core::Pack& pack, std::vector<Token> tokens) {
  std::vector<Token> out;
  for (Token& token : tokens) {
    const std::optional<std::string_view> key =
        token.kind == TokenKind::Word ? written_key(pack, token.lower) : std::nullopt;
    if (!key) {
      out.push_back(std::move(token));
      continue;
    }
    bool first = true;
    for (const std::string_view piece : words::word_pieces(*key, "_")) {
      out.push_back(Token{std::string(piece), std::string(piece), token.value,
                          first ? token.space_before : true, TokenKind::Word});
      first = false;
    }
  }
  return out;
}

}  // namespace ob::ask
