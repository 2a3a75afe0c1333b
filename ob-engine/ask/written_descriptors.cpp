#include "ask/written_descriptors.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/pack_text_words.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The capability's name, keywords and method: the texts that say what it is and how it works.
std::vector<std::string> describing_texts(const core::ProcedureSpec& procedure) {
  std::vector<std::string> texts = procedure.keywords;
  texts.push_back(procedure.name);
  texts.push_back(procedure.method);
  return texts;
}

// One of the texts writes the lower-case words in a row.
bool texts_write(const std::vector<std::string>& texts, const std::vector<std::string>& written) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
    const SharedTokens tokens = text_tokens(text);
    return std::search(tokens->begin(), tokens->end(), written.begin(), written.end(),
                       [](const Token& t, const std::string& w) { return t.lower == w; }) != tokens->end();
  });
}

bool joined(std::span<const Token> tokens, std::size_t t) {
  return t < tokens.size() && !tokens[t].space_before;
}

// The count's name ("two" of 2), or nothing past nine.
std::string_view count_name(const Token& token) {
  static constexpr std::array<std::string_view, 10> kNames = {"",     "one", "two",   "three", "four",
                                                              "five", "six", "seven", "eight", "nine"};
  if (token.kind != TokenKind::Number || token.text.size() != 1 || token.text[0] < '1' || token.text[0] > '9')
    return {};
  return kNames[static_cast<std::size_t>(token.text[0] - '0')];
}

// One past "2-point" or "2-pt" at `t` where the texts write "two-point"; `t` otherwise.
std::size_t point_count_end(std::span<const Token> tokens, std::size_t t,
                            const std::vector<std::string>& texts) {
  const std::string_view count = count_name(tokens[t]);
  if (count.empty() || !joined(tokens, t + 1) || tokens[t + 1].text != "-" || !joined(tokens, t + 2) ||
      !is_one_of(tokens[t + 2].lower, {"point", "pt"}))
    return t;
  return texts_write(texts, {std::string(count) + "-point"}) ? t + 3 : t;
}

// One past "1D" or "1-D" at `t` where the texts call the capability scalar; `t` otherwise.
std::size_t one_dimension_end(std::span<const Token> tokens, std::size_t t,
                              const std::vector<std::string>& texts) {
  if (tokens[t].kind != TokenKind::Number || tokens[t].text != "1") return t;
  std::size_t p = t + 1;
  if (joined(tokens, p) && tokens[p].text == "-") ++p;
  if (!joined(tokens, p) || tokens[p].lower != "d") return t;
  return texts_write(texts, {"scalar"}) ? p + 1 : t;
}

// One past "at z = 0" (a variable at a number), or "poles z = 0" with the "at" left out, at `t`
// where the texts write "at z = 0"; `t` otherwise.
std::size_t pole_location_end(std::span<const Token> tokens, std::size_t t,
                              const std::vector<std::string>& texts) {
  if (t + 3 >= tokens.size() || !is_one_of(tokens[t].lower, {"at", "pole", "poles"}) ||
      !is_one_of(tokens[t + 1].lower, {"s", "z"}) || tokens[t + 2].text != "=" ||
      tokens[t + 3].kind != TokenKind::Number)
    return t;
  return texts_write(texts, {"at", tokens[t + 1].lower, "=", tokens[t + 3].lower}) ? t + 4 : t;
}

// One past "-1 point" ("encircle the −1 point") at `t` where the texts write the number: the point
// the capability is about, no value; `t` otherwise.
std::size_t named_point_end(std::span<const Token> tokens, std::size_t t,
                            const std::vector<std::string>& texts) {
  if (t + 1 >= tokens.size() || tokens[t].kind != TokenKind::Number || tokens[t + 1].lower != "point")
    return t;
  std::string number = tokens[t].lower;
  if (number.starts_with("\u2212")) number.replace(0, std::string_view("\u2212").size(), "-");
  return texts_write(texts, {number}) ? t + 2 : t;
}

// An input's meaning writes the percentage before the word of the quantity it qualifies ("2 %
// settling time").
bool meaning_qualifies_by(const core::ProcedureSpec& procedure, const std::string& percent) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const core::InputSpec& input) {
    const SharedTokens tokens = text_tokens(input.meaning);
    for (std::size_t k = 0; k + 2 < tokens->size(); ++k)
      if ((*tokens)[k].lower == percent && (*tokens)[k + 1].text == "%" &&
          (*tokens)[k + 2].kind == TokenKind::Word)
        return true;
    return false;
  });
}

// One past a percentage in brackets ("(2%)", "(2 % criterion)") at `t` where an input's meaning
// qualifies its quantity by that percentage, as the 2 % settling time a design takes; `t` otherwise.
// Another percentage ("Ts (5%)" of a 2 % settling time) stays unread.
std::size_t qualifying_percentage_end(std::span<const Token> tokens, std::size_t t,
                                      const core::ProcedureSpec& procedure) {
  if (t + 3 >= tokens.size() || tokens[t].text != "(" || tokens[t + 1].kind != TokenKind::Number ||
      tokens[t + 2].text != "%")
    return t;
  std::size_t close = t + 3;
  if (is_one_of(tokens[close].lower, {"criterion", "band"})) ++close;
  if (close >= tokens.size() || tokens[close].text != ")") return t;
  return meaning_qualifies_by(procedure, tokens[t + 1].lower) ? close + 1 : t;
}

}  // namespace

void take_written_descriptors(Binding& b) {
  const std::vector<std::string> texts = describing_texts(b.procedure);
  for (std::size_t t = 0; t < b.tokens.size(); ++t) {
    const std::size_t end =
        std::max({point_count_end(b.tokens, t, texts), one_dimension_end(b.tokens, t, texts),
                  pole_location_end(b.tokens, t, texts), qualifying_percentage_end(b.tokens, t, b.procedure),
                  named_point_end(b.tokens, t, texts)});
    b.take(t, end);
  }
}

}  // namespace ob::ask
