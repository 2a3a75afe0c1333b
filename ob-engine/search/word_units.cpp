#include "search/word_units.h"

#include <algorithm>

#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/tokenizer.h"
#include "words/word_normal_form.h"

namespace ob::search {

std::vector<std::string> word_units(std::string_view word) {
  std::vector<std::string> units;
  if (word.find_first_of("-_") == std::string_view::npos) {
    std::string normal = words::normalise_word(word);
    if (!words::is_stop_word(word) && !words::is_stop_word(normal)) units.push_back(std::move(normal));
    return units;
  }
  for (const std::string_view piece : words::word_pieces(word, "-_"))
    if (!piece.empty() && !words::is_stop_word(piece)) units.push_back(words::normalise_word(piece));
  return units;
}

std::vector<std::string> text_words(std::string_view text) {
  std::vector<std::string> words;
  for (const words::Token& token : words::tokenize_text(text))
    if (token.kind == words::TokenKind::Word) {
      words.push_back(token.lower);
      std::erase(words.back(), '\'');
    }
  return words;
}

std::vector<std::string> text_units(std::string_view text) {
  std::vector<std::string> units;
  for (const std::string& word : text_words(text))
    for (std::string& unit : word_units(word)) units.push_back(std::move(unit));
  return units;
}

std::vector<std::string> formula_units(std::string_view formula) {
  std::string opened(formula);
  std::replace_if(
      opened.begin(), opened.end(), [](char c) { return c == '[' || c == ']'; }, ' ');
  return text_units(opened);
}

bool phrase_word(std::string_view unit) {
  return text::code_point_count(unit) >= 2;
}

std::vector<std::string> phrases_of(const std::vector<std::string>& units) {
  std::vector<std::string> phrases;
  for (std::size_t i = 1; i < units.size(); ++i)
    if (phrase_word(units[i - 1]) && phrase_word(units[i]))
      phrases.push_back(phrase_text(units[i - 1], units[i]));
  return phrases;
}

bool is_manner_word(std::string_view word) {
  constexpr std::string_view kMannerWords[] = {"method",     "methods",  "technique",
                                               "techniques", "approach", "approaches"};
  return std::find(std::begin(kMannerWords), std::end(kMannerWords), word) != std::end(kMannerWords);
}

std::string phrase_text(std::string_view first, std::string_view second) {
  std::string text(first);
  text += ' ';
  text += second;
  return text;
}

namespace {

bool applies(char before) {
  return (before >= 'a' && before <= 'z') || (before >= '0' && before <= '9') || before == '_' ||
         before == ')';
}

// A bracket that only groups may be typed or left out ("4/zeta wn" is "4/(zeta wn)"); one right
// after a name or a closing bracket applies a function ("G(1)") and stays.
std::string without_grouping_brackets(std::string_view text) {
  std::string out;
  std::vector<bool> grouping;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') {
      grouping.push_back(out.empty() || !applies(out.back()));
      if (grouping.back()) continue;
    } else if (c == ')' && !grouping.empty()) {
      const bool dropped = grouping.back();
      grouping.pop_back();
      if (dropped) continue;
    }
    out += c;
  }
  return out;
}

bool name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A transpose written "^T" or "^{T}" is the prime that the pages write ("A^T P" is "A'P"); "^T"
// that a name goes on ("e^Ts") stays a power.
std::string primes_for_transposes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    const bool t = rest.size() >= 2 && (rest[1] == 'T' || rest[1] == 't');
    if (rest.starts_with('^') && t && (rest.size() == 2 || !name_character(rest[2]))) {
      out += '\'';
      ++i;
    } else if (rest.starts_with("^{T}") || rest.starts_with("^{t}")) {
      out += '\'';
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string compact_text(std::string_view text) {
  const std::string primed = primes_for_transposes(text);
  std::string compact;
  text::for_each_code_point(primed, [&](char32_t c, std::size_t at, std::size_t length) {
    // A power written "**" is the "^" the pages write; braces group as brackets do ("e^{-T/tau}").
    if (c == U'*' && primed.compare(at, 2, "**") == 0)
      compact += '^';
    else if (c == U'{' || c == U'}')
      compact += c == U'{' ? '(' : ')';
    // White space and "*" say nothing that writing the factors side by side does not.
    else if (!text::is_white_space(c) && c != U'*')
      compact += primed.substr(at, length);
  });
  std::string lower = text::to_lower_full(compact);
  // The exponential written either way ("exp(-T/tau)", "e^(-T/tau)") is one formula.
  for (std::size_t at = lower.find("exp("); at != std::string::npos; at = lower.find("exp(", at))
    lower.replace(at, 4, "e^(");
  return without_grouping_brackets(lower);
}

bool written_in_words(std::string_view text) {
  const std::vector<words::Token> tokens = words::tokenize_text(text);
  return !tokens.empty() && std::all_of(tokens.begin(), tokens.end(), [](const words::Token& token) {
    return token.kind == words::TokenKind::Word;
  });
}

}  // namespace ob::search
