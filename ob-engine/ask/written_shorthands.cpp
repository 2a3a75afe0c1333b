#include "ask/written_shorthands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "ask/written_labels.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// "Y(s)/U(s)" as the tokenizer writes it. Only the output over the input of a state model:
// "C(s)/R(s)" and "Y(s)/R(s)" are a closed loop's, which the words alone would not say.
constexpr std::array<std::string_view, 9> kRatio = {"y", "(", "s", ")", "/", "u", "(", "s", ")"};
// The heads of what a question laid out in parts asks for ("Known: ... Unknown: ...", "Data: ...
// Required: ..."), and those that ask only after the head of what it gives ("Input data: ...
// Output: peak time"; alone, "Output: y(t) = ..." may give a signal).
constexpr std::array<std::string_view, 5> kUnknownHeads = {"unknown", "unknowns", "find", "required",
                                                           "wanted"};
constexpr std::array<std::string_view, 2> kOutputHeads = {"output", "outputs"};

bool ratio_at(const std::vector<Token>& tokens, std::size_t i) {
  if (i + kRatio.size() > tokens.size()) return false;
  for (std::size_t k = 0; k < kRatio.size(); ++k)
    if (tokens[i + k].lower != kRatio[k]) return false;
  const bool set_before = i > 0 && tokens[i - 1].text == "=";
  const bool set_after = i + kRatio.size() < tokens.size() && tokens[i + kRatio.size()].text == "=";
  return !set_before && !set_after;
}

bool unknown_head_at(const std::vector<Token>& tokens, std::size_t i) {
  if (i + 1 >= tokens.size() || tokens[i + 1].text != ":") return false;
  const auto in = [&](const auto& heads) {
    return std::find(heads.begin(), heads.end(), tokens[i].lower) != heads.end();
  };
  return in(kUnknownHeads) || (in(kOutputHeads) && opens_with_what_is_given(tokens));
}

bool names_list(const Token& token, std::string_view name) {
  return token.kind == TokenKind::Word && token.lower.starts_with(name);
}

// The "/" of "num: 2 5 / den: 1 3 2" sets the numerator's run of numbers apart from the
// denominator's, as a comma would; "num: 6 / 2" stays a quotient.
bool separates_runs(const std::vector<Token>& tokens, std::size_t i) {
  if (tokens[i].text != "/" || i == 0 || i + 2 >= tokens.size() || !names_list(tokens[i + 1], "den") ||
      (tokens[i + 2].text != ":" && tokens[i + 2].text != "="))
    return false;
  std::size_t k = i;
  while (k > 0 && (tokens[k - 1].kind == TokenKind::Number || tokens[k - 1].text == ",")) --k;
  return k < i && k >= 2 && (tokens[k - 1].text == ":" || tokens[k - 1].text == "=") &&
         names_list(tokens[k - 2], "num");
}

// A decimal as the reader writes polynomial coefficients: digits with at most one point, no
// exponent and no sign.
bool plain_decimal(std::string_view text) {
  return !text.empty() && std::count(text.begin(), text.end(), '.') <= 1 &&
         std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
}

// The polynomial in s whose coefficients, highest power first, the list group writes ("[2 0 4]" is
// "(2s^2 + 4)"); nullopt for a list the reader would not read back the same way.
std::optional<std::string> polynomial_of(const Token& group) {
  std::vector<std::string> entries;
  for (const Token& entry :
       words::tokenize_text(std::string_view(group.text).substr(1, group.text.size() - 2))) {
    if (entry.text == ",") continue;
    if (entry.kind != TokenKind::Number) return std::nullopt;
    entries.push_back(entry.text);
  }
  std::string text;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const bool negative = entries[k].starts_with("-");
    const std::string magnitude = entries[k].substr(negative || entries[k].starts_with("+") ? 1 : 0);
    if (!plain_decimal(magnitude)) return std::nullopt;
    if (std::all_of(magnitude.begin(), magnitude.end(), [](char c) { return c == '0' || c == '.'; }))
      continue;
    const std::size_t power = entries.size() - 1 - k;
    text += text.empty() ? (negative ? "-" : "") : (negative ? " - " : " + ");
    text += magnitude + (power == 0 ? "" : power == 1 ? "s" : "s^" + std::to_string(power));
  }
  if (text.empty()) return std::nullopt;
  return "(" + text + ")";
}

bool is_list_group(const Token& token) {
  return token.kind == TokenKind::Group && token.text.starts_with("[");
}

// "tf([2 4], [1 3 2])", a transfer function written as a call with its numerator and denominator,
// as the ratio it writes ("(2s + 4)/(s^2 + 3s + 2)"); nullopt where no such call stands.
std::optional<std::string> tf_call_ratio(const std::vector<Token>& tokens, std::size_t i) {
  if (!(i + 5 < tokens.size() && tokens[i].lower == "tf" && tokens[i + 1].text == "(" &&
        is_list_group(tokens[i + 2]) && tokens[i + 3].text == "," && is_list_group(tokens[i + 4]) &&
        tokens[i + 5].text == ")"))
    return std::nullopt;
  const std::optional<std::string> num = polynomial_of(tokens[i + 2]);
  const std::optional<std::string> den = polynomial_of(tokens[i + 4]);
  if (!num || !den) return std::nullopt;
  return *num + "/" + *den;
}

// A bracket written for a parenthesis around factors in s or z ("8 / [(s+1)(s+4)]") or around a
// denominator ("5/[s^2 + 3s + 2]"): what it holds is no list of numbers but a product or a sum, so
// it reads as "((s+1)(s+4))" does.
bool brackets_factors(const std::vector<Token>& tokens, std::size_t i) {
  const Token& token = tokens[i];
  const bool denominator = i > 0 && tokens[i - 1].text == "/";
  if (!is_list_group(token) || (token.text.find('(') == std::string::npos && !denominator)) return false;
  const std::vector<Token> inner =
      words::tokenize_text(std::string_view(token.text).substr(1, token.text.size() - 2));
  return std::any_of(inner.begin(), inner.end(),
                     [](const Token& t) { return t.lower == "s" || t.lower == "z"; }) &&
         std::none_of(inner.begin(), inner.end(),
                      [](const Token& t) { return t.text == "," || t.text == ";"; });
}

// "diag(10, 1)", a diagonal matrix written by its diagonal, as the matrix it writes ("[[10, 0], [0,
// 1]]"), its numbers as written; nullopt where no such call of two numbers or more stands. `end` is
// set one past the call.
std::optional<std::string> diagonal_matrix(const std::vector<Token>& tokens, std::size_t i,
                                           std::size_t& end) {
  if (i + 1 >= tokens.size() || tokens[i].lower != "diag" || tokens[i + 1].space_before) return std::nullopt;
  // The call's parentheses are one group when they hold a list ("(10,1)"), else tokens of their own.
  std::vector<Token> inside;
  if (tokens[i + 1].kind == TokenKind::Group && tokens[i + 1].text.starts_with("(")) {
    inside =
        words::tokenize_text(std::string_view(tokens[i + 1].text).substr(1, tokens[i + 1].text.size() - 2));
    end = i + 2;
  } else if (tokens[i + 1].text == "(") {
    std::size_t k = i + 2;
    for (; k < tokens.size() && tokens[k].text != ")"; ++k) inside.push_back(tokens[k]);
    if (k == tokens.size()) return std::nullopt;
    end = k + 1;
  } else {
    return std::nullopt;
  }
  std::vector<std::string> diagonal;
  for (const Token& entry : inside) {
    if (entry.text == ",") continue;
    if (entry.kind != TokenKind::Number) return std::nullopt;
    diagonal.push_back(entry.text);
  }
  if (diagonal.size() < 2) return std::nullopt;
  std::string matrix = "[";
  for (std::size_t row = 0; row < diagonal.size(); ++row) {
    matrix += row == 0 ? "[" : ", [";
    for (std::size_t column = 0; column < diagonal.size(); ++column)
      matrix += (column == 0 ? "" : ", ") + (column == row ? diagonal[row] : std::string("0"));
    matrix += "]";
  }
  return matrix + "]";
}

// "plus" between a value and the next clause joins them as "and" does ("zeta = 0.5 plus wn = 4", "K
// = 2 plus a time constant of 3 s", "4 rad/s plus ..."): after a number, or a number's unit, and
// before a word. Between numbers or functions ("2 plus 3", "G1 plus G2") it stays a sum.
bool joins_values(const std::vector<Token>& tokens, std::size_t i) {
  if (tokens[i].lower != "plus" || i == 0 || i + 1 >= tokens.size()) return false;
  // The value's unit is one word or two joined by "/" ("s", "rad/s").
  const auto word = [&](std::size_t k) { return tokens[k].kind == TokenKind::Word; };
  const auto number = [&](std::size_t k) { return tokens[k].kind == TokenKind::Number; };
  const bool after_value =
      number(i - 1) || (i >= 2 && word(i - 1) && number(i - 2)) ||
      (i >= 4 && word(i - 1) && tokens[i - 2].text == "/" && word(i - 3) && number(i - 4));
  const Token& next = tokens[i + 1];
  return after_value && next.kind == TokenKind::Word && next.lower != "s" && next.lower != "z";
}

// "disc" is the discretization a question names ("fwd euler disc."); after "unit" it is the unit disc,
// a region of the z-plane, and stays.
bool shortens_discretization(const std::vector<Token>& tokens, std::size_t i) {
  return tokens[i].lower == "disc" && (i == 0 || tokens[i - 1].lower != "unit");
}

// A word standing where the notation's first token stood, with its blank and its (no) value.
Token word_for(const Token& first, std::string_view text, bool space_before) {
  return Token{std::string(text), std::string(text), first.value, space_before, TokenKind::Word};
}

}  // namespace

std::vector<Token> shorthands_written_out(const std::vector<Token>& tokens) {
  std::vector<Token> out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (ratio_at(tokens, i)) {
      out.push_back(word_for(tokens[i], "transfer", tokens[i].space_before));
      out.push_back(word_for(tokens[i], "function", true));
      i += kRatio.size() - 1;
    } else if (unknown_head_at(tokens, i)) {
      // The head's colon goes with it: what follows is asked as after "find" ("Find: wn and zeta").
      out.push_back(word_for(tokens[i], "find", tokens[i].space_before));
      ++i;
    } else if (const std::optional<std::string> ratio = tf_call_ratio(tokens, i)) {
      std::vector<Token> written = words::tokenize_text(*ratio);
      written.front().space_before = tokens[i].space_before;
      out.insert(out.end(), written.begin(), written.end());
      i += 5;
    } else if (std::size_t end = 0;
               const std::optional<std::string> matrix = diagonal_matrix(tokens, i, end)) {
      std::vector<Token> written = words::tokenize_text(*matrix);
      written.front().space_before = tokens[i].space_before;
      out.insert(out.end(), written.begin(), written.end());
      i = end - 1;
    } else if (brackets_factors(tokens, i)) {
      std::string parenthesised = tokens[i].text;
      parenthesised.front() = '(';
      parenthesised.back() = ')';
      std::vector<Token> written = words::tokenize_text(parenthesised);
      written.front().space_before = tokens[i].space_before;
      out.insert(out.end(), written.begin(), written.end());
    } else if (shortens_discretization(tokens, i)) {
      out.push_back(word_for(tokens[i], "discretization", tokens[i].space_before));
    } else if (joins_values(tokens, i)) {
      out.push_back(word_for(tokens[i], "and", tokens[i].space_before));
    } else if (separates_runs(tokens, i)) {
      out.push_back(Token{",", ",", tokens[i].value, tokens[i].space_before, TokenKind::Symbol});
    } else {
      out.push_back(tokens[i]);
    }
  }
  return out;
}

}  // namespace ob::ask
