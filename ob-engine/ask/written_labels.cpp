#include "ask/written_labels.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "ask/binding_state.h"
#include "ask/context_headings.h"
#include "ask/courtesy_words.h"
#include "ask/numbered_steps.h"
#include "ask/pack_text_words.h"
#include "ask/polynomial_ratio.h"
#include "ask/question_words.h"
#include "ask/word_tables.h"
#include "forms/question_values.h"
#include "text/ascii.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// Words that number a question or tag the thing it is about; the number after one is its label.
constexpr std::array<std::string_view, 36> kLabelWords = {
    "problem", "prob",       "exercise", "ex",     "question", "part",     "loop",    "unit",    "tank",
    "plant",   "case",       "example",  "figure", "fig",      "hw",       "lab",     "table",   "chapter",
    "section", "assignment", "exam",     "quiz",   "task",     "homework", "reactor", "vessel",  "tutorial",
    "ch",      "week",       "rig",      "rev",    "revision", "group",    "sheet",   "lecture", "paper"};
// The head of what a question laid out in two parts gives ("Known: ... Unknown: ...", "Input data:
// ... Output: ..."). "Input" alone heads nothing: "input: ramp" names the test input.
constexpr std::array<std::string_view, 4> kKnownHeads = {"known", "knowns", "inputs", "data"};
// "sec" numbers a section only when written as the abbreviation "Sec." ("Sec. 4.3"): alone it is
// the unit of seconds.
constexpr std::string_view kSectionAbbreviation = "sec";
// What the marks a question carries are counted in ("[4 pts]", "(10 marks)").
constexpr std::array<std::string_view, 6> kMarkWords = {"pt", "pts", "point", "points", "mark", "marks"};
// The same words written against their number ("Q3", "HW5", "ex2").
constexpr std::array<std::string_view, 5> kGluedLabelWords = {"q", "hw", "ex", "prob", "problem"};
// What a whole number before it counts: a count is no value ("2 poles", "3 states").
constexpr std::array<std::string_view, 8> kCountedNouns = {"pole",  "poles",  "zero",       "zeros",
                                                           "state", "states", "integrator", "integrators"};
// Words that send the reader to a figure or a table ("See Figure 3", "cf. Table 2").
constexpr std::array<std::string_view, 2> kReferringWords = {"see", "cf"};
// The endings of an ordinal written against its number ("3rd", "2nd", "1st", "4th").
constexpr std::array<std::string_view, 4> kOrdinalEndings = {"st", "nd", "rd", "th"};
constexpr std::array<std::string_view, 10> kSpelledOrdinals = {
    "first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth"};

// The number at `i` is written where something lies ("zero at 1 pole at 9"): a place, no count of
// what follows it.
bool written_as_a_place(std::span<const Token> tokens, std::size_t i) {
  return i > 0 && (tokens[i - 1].lower == "at" || tokens[i - 1].text == "=");
}

bool is_label_number(const Token& token) {
  return token.kind == TokenKind::Number && token.text.front() != '-' && token.text.front() != '+';
}

bool is_whole_label_number(const Token& token) {
  return is_label_number(token) && token.text.find_first_of(".eE") == std::string::npos;
}

// A label word with its number written against it ("q3", "hw5", "problem2a").
bool is_glued_label(const Token& token) {
  if (token.kind != TokenKind::Word) return false;
  const std::string_view word = token.lower;
  for (const std::string_view label : kGluedLabelWords) {
    if (!word.starts_with(label) || word.size() == label.size()) continue;
    std::size_t i = label.size();
    if (!text::is_ascii_digit(static_cast<unsigned char>(word[i]))) continue;
    while (i < word.size() && text::is_ascii_digit(static_cast<unsigned char>(word[i]))) ++i;
    if (word.size() - i <= 1) return true;
  }
  return false;
}

// One letter written against a label number ("2a" of "problem 2a").
bool is_part_letter(std::span<const Token> tokens, std::size_t i) {
  return i < tokens.size() && !tokens[i].space_before && tokens[i].kind == TokenKind::Word &&
         tokens[i].lower.size() == 1;
}

// The ordinal written against the number at `i` says an order ("3rd-order", "2nd order").
std::size_t order_end(std::span<const Token> tokens, std::size_t i) {
  if (i + 1 >= tokens.size() || tokens[i + 1].space_before || tokens[i + 1].kind != TokenKind::Word) return 0;
  const std::string_view word = tokens[i + 1].lower;
  const std::string_view ending = ordinal_ending(word);
  if (ending.empty()) return 0;
  if (word == std::string(ending) + "-order") return i + 2;
  if (word == ending && i + 2 < tokens.size() && tokens[i + 2].lower == "order") return i + 3;
  return 0;
}

// The two words end the head of the name the pack gives a quantity ("imaginary part").
bool ends_a_quantity_name(const core::Pack& pack, const std::string& first, const std::string& second) {
  const auto ends = [&](const std::string& meaning) {
    const SharedWords head = text_name_head_pieces(meaning);
    return head->size() >= 2 && head->back() == second && (*head)[head->size() - 2] == first;
  };
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    for (const core::InputSpec& input : procedure.inputs)
      if (ends(input.meaning)) return true;
    for (const core::OutputSpec& output : procedure.outputs)
      if (ends(output.meaning)) return true;
  }
  return false;
}

// The ordinal written against the number at `i` spells the first word of a quantity's name the
// pack gives, whose next word follows it ("1st column" of the first column of the Routh array):
// that name, no value. One past the name's word, or 0.
std::size_t ordinal_name_end(const core::Pack& pack, std::span<const Token> tokens, std::size_t i) {
  if (i + 2 >= tokens.size() || tokens[i + 1].space_before || tokens[i + 1].lower.size() != 2 ||
      ordinal_ending(tokens[i + 1].lower).empty() || tokens[i + 2].kind != TokenKind::Word ||
      !is_whole_label_number(tokens[i]) || tokens[i].value < 1 ||
      tokens[i].value > static_cast<double>(kSpelledOrdinals.size()))
    return 0;
  const std::string spelled(kSpelledOrdinals[static_cast<std::size_t>(tokens[i].value) - 1]);
  return ends_a_quantity_name(pack, spelled, words::normalise_word(tokens[i + 2].lower)) ? i + 3 : 0;
}

// The "." written against an abbreviated label word ("Ch. 7", "Rev. 2").
bool abbreviated(std::span<const Token> tokens, std::size_t i) {
  return token_written_as(tokens, i + 1, ".") && !tokens[i + 1].space_before;
}

// Where the number of the label word at `i` stands: after it, or after its abbreviation's ".";
// 0 when the word opens no label there.
std::size_t label_number_at(std::span<const Token> tokens, std::size_t i) {
  const bool dotted = abbreviated(tokens, i);
  if (!in_table(kLabelWords, tokens[i].lower) && !(dotted && tokens[i].lower == kSectionAbbreviation))
    return 0;
  const std::size_t number = dotted ? i + 2 : i + 1;
  return number < tokens.size() && is_label_number(tokens[number]) && !starts_expression(tokens, number)
             ? number
             : 0;
}

// A label word followed by its number opens a label, unless the word before it makes the two the
// name of a quantity ("imaginary part 0" is a value; "closed loop 4", "tune loop 101" label).
bool opens_label(const core::Pack& pack, std::span<const Token> tokens, std::size_t i) {
  if (label_number_at(tokens, i) == 0) return false;
  if (i == 0 || tokens[i - 1].kind != TokenKind::Word) return true;
  const std::vector<std::string> before = text_word_pieces(tokens[i - 1].lower);
  return before.empty() || !ends_a_quantity_name(pack, words::normalise_word(before.back()),
                                                 words::normalise_word(tokens[i].lower));
}

void mark(TakenTokens& taken, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to && k < taken.size(); ++k) taken[k] = true;
}

// A part letter in parentheses after a label ("7(a)", "Part (b)").
std::size_t after_part_letter(std::span<const Token> tokens, std::size_t end) {
  if (token_written_as(tokens, end, "(") && end + 2 < tokens.size() &&
      tokens[end + 1].kind == TokenKind::Word && tokens[end + 1].lower.size() == 1 &&
      tokens[end + 2].text == ")")
    return end + 3;
  return end;
}

// "of 12" after the number of a label: how many there are ("Loop 7 of 12", "question 2 of 5").
std::size_t after_count_of_all(std::span<const Token> tokens, std::size_t end) {
  return token_written_as(tokens, end, "of") && end + 1 < tokens.size() &&
                 is_whole_label_number(tokens[end + 1]) && !forms::read_unit_after(tokens, end + 1)
             ? end + 2
             : end;
}

// What a label's number may carry: a number run on through a hyphen written against it ("3.4-2",
// "2021-2"), its part letter, a second number after "#" ("HW3 #2") and how many there are ("of 12").
std::size_t label_end(std::span<const Token> tokens, std::size_t end) {
  const auto glued = [&](std::size_t k) { return k < tokens.size() && !tokens[k].space_before; };
  if (glued(end) && tokens[end].kind == TokenKind::Number && tokens[end].text.starts_with('-') &&
      tokens[end].text.find_first_of(".eE") == std::string::npos)
    ++end;
  else if (token_written_as(tokens, end, "-") && glued(end) && glued(end + 1) &&
           is_whole_label_number(tokens[end + 1]))
    end += 2;
  end = after_part_letter(tokens, end);
  if (token_written_as(tokens, end, "#") && end + 1 < tokens.size() && is_label_number(tokens[end + 1]))
    end = after_part_letter(tokens, end + 2);
  return after_count_of_all(tokens, end);
}

// The ":" or "." that closes a label ("Problem 4:", "Q2.") belongs to it, and so does a ")" that
// closes no bracket of the label ("Q3)").
std::size_t with_closing_mark(std::span<const Token> tokens, std::size_t end) {
  return token_written_as(tokens, end, ":") || token_written_as(tokens, end, ".") ||
                 token_written_as(tokens, end, ")")
             ? end + 1
             : end;
}

// A label in parentheses ("(loop 7)") takes them with it.
void mark_label(TakenTokens& labels, std::span<const Token> tokens, std::size_t first, std::size_t end) {
  end = label_end(tokens, end);
  if (first > 0 && tokens[first - 1].text == "(" && token_written_as(tokens, end, ")")) {
    --first;
    ++end;
  }
  mark(labels, first, with_closing_mark(tokens, end));
}

}  // namespace

bool is_pack_word(const core::Pack& pack, std::string_view word) {
  const std::string normal = words::normalise_word(std::string(word));
  const auto holds = [&](const std::string& text) {
    const SharedWords pieces = text_normal_pieces(text);
    return std::find(pieces->begin(), pieces->end(), normal) != pieces->end();
  };
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    for (const core::InputSpec& input : procedure.inputs)
      if (text::equals_ignoring_ascii_case(input.symbol, word)) return true;
    for (const core::OutputSpec& output : procedure.outputs)
      if (text::equals_ignoring_ascii_case(output.symbol, word)) return true;
    if (holds(procedure.name) || std::any_of(procedure.keywords.begin(), procedure.keywords.end(), holds))
      return true;
  }
  return false;
}

bool numbers_a_label(std::string_view word) {
  return in_table(kLabelWords, word);
}

namespace {

// The word, in any case, is the symbol of an input of the pack.
bool is_input_symbol(const core::Pack& pack, std::string_view word) {
  return std::any_of(pack.procedures.begin(), pack.procedures.end(), [&](const core::ProcedureSpec& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const core::InputSpec& input) {
      return text::equals_ignoring_ascii_case(input.symbol, word);
    });
  });
}

// An instrument's tag: two to four capitals that are no word of the pack, and its loop number
// after a hyphen or a blank ("FIC-101", "TIC 204").
std::size_t tag_end(const core::Pack& pack, std::span<const Token> tokens, std::size_t i) {
  const Token& token = tokens[i];
  if (token.kind != TokenKind::Word || token.text.size() < 2 || token.text.size() > 4 ||
      !std::all_of(token.text.begin(), token.text.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    return 0;
  std::size_t number = i + 1;
  if (token_written_as(tokens, number, "-") && !tokens[number].space_before) ++number;
  if (number >= tokens.size() || !is_whole_label_number(tokens[number]) || is_pack_word(pack, token.lower))
    return 0;
  return number + 1;
}

// The standard an instrument tag is written to, before the word "tag" ("ISA-5.1 tag FT-12"): capitals,
// a hyphen and the standard's number, all written against each other.
std::size_t standard_of_tag_end(std::span<const Token> tokens, std::size_t i) {
  const Token& token = tokens[i];
  const bool capitals =
      token.kind == TokenKind::Word && token.text.size() >= 2 && token.text.size() <= 4 &&
      std::all_of(token.text.begin(), token.text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (!capitals || !token_written_as(tokens, i + 1, "-") || tokens[i + 1].space_before ||
      i + 3 >= tokens.size() || !is_label_number(tokens[i + 2]) || tokens[i + 2].space_before ||
      tokens[i + 3].lower != "tag")
    return 0;
  return i + 4;
}

// A month's name, whole or shortened to its first three letters ("March", "Mar", "Sept"), with
// its capital: dates write it so, and "dec" in lower case counts decades.
bool is_month_name(const Token& token) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "january", "february", "march",     "april",   "may",      "june",
      "july",    "august",   "september", "october", "november", "december"};
  if (token.kind != TokenKind::Word || token.text.empty() || token.text[0] < 'A' || token.text[0] > 'Z')
    return false;
  const std::string_view word = token.lower;
  return std::any_of(kMonths.begin(), kMonths.end(), [&](std::string_view month) {
    return word == month || ((word.size() == 3 || word == "sept") && month.starts_with(word));
  });
}

// One past the shortening point a month's name may carry ("Mar."), else `i`.
std::size_t after_month_point(std::span<const Token> tokens, std::size_t i) {
  return token_written_as(tokens, i, ".") && !tokens[i].space_before ? i + 1 : i;
}

// One past a date written with its month's name, the day before or after it and a year after them
// maybe ("14 Mar", "Mar 14", "3 March 2025", "March 3, 2025"): the day a question was written; 0
// when none is written at `i`.
std::size_t date_with_month_end(std::span<const Token> tokens, std::size_t i) {
  const auto day = [&](std::size_t k) {
    return k < tokens.size() && is_whole_label_number(tokens[k]) && tokens[k].value >= 1 &&
           tokens[k].value <= 31;
  };
  const auto with_year = [&](std::size_t k) {
    const std::size_t year = token_written_as(tokens, k, ",") ? k + 1 : k;
    const bool written = year < tokens.size() && is_whole_label_number(tokens[year]) &&
                         tokens[year].text.size() == 4 && tokens[year].value >= 1900 &&
                         tokens[year].value <= 2099;
    return written ? year + 1 : k;
  };
  if (day(i) && i + 1 < tokens.size() && is_month_name(tokens[i + 1]))
    return with_year(after_month_point(tokens, i + 2));
  if (is_month_name(tokens[i]) && day(after_month_point(tokens, i + 1)))
    return with_year(after_month_point(tokens, i + 1) + 1);
  return 0;
}

// A number written after "#" ("#17", "item #3") or a date ("2025-11-03", "14 Mar"): the item or the
// day a question is about.
std::size_t numbered_item_end(std::span<const Token> tokens, std::size_t i) {
  const auto glued_number = [&](std::size_t k) {
    return k < tokens.size() && !tokens[k].space_before && is_whole_label_number(tokens[k]);
  };
  if (tokens[i].text == "#" && glued_number(i + 1)) return i + 2;
  const bool date = is_whole_label_number(tokens[i]) && tokens[i].text.size() == 4 &&
                    token_written_as(tokens, i + 1, "-") && !tokens[i + 1].space_before &&
                    glued_number(i + 2) && tokens[i + 2].text.size() <= 2 &&
                    token_written_as(tokens, i + 3, "-") && !tokens[i + 3].space_before &&
                    glued_number(i + 4) && tokens[i + 4].text.size() <= 2;
  return date ? i + 5 : date_with_month_end(tokens, i);
}

// The marks a question carries, in brackets: "[4 pts]" (one group) or "(10 marks)".
std::size_t marks_end(std::span<const Token> tokens, std::size_t i) {
  if (tokens[i].kind == TokenKind::Group && tokens[i].text.starts_with("[")) {
    const std::vector<words::Token> inside =
        words::tokenize_text(std::string_view(tokens[i].text).substr(1, tokens[i].text.size() - 2));
    return inside.size() == 2 && is_whole_label_number(inside[0]) && in_table(kMarkWords, inside[1].lower)
               ? i + 1
               : 0;
  }
  const bool marks = tokens[i].text == "(" && i + 3 < tokens.size() && is_whole_label_number(tokens[i + 1]) &&
                     in_table(kMarkWords, tokens[i + 2].lower) && tokens[i + 3].text == ")";
  return marks ? i + 4 : 0;
}

// The word, in any case, names an input of the pack by its symbol or a word of its meaning.
bool names_an_input(const core::Pack& pack, std::string_view word) {
  const std::string normal = words::normalise_word(std::string(word));
  return std::any_of(pack.procedures.begin(), pack.procedures.end(), [&](const core::ProcedureSpec& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const core::InputSpec& input) {
      const SharedWords pieces = text_normal_pieces(input.meaning);
      return text::equals_ignoring_ascii_case(input.symbol, word) ||
             std::find(pieces->begin(), pieces->end(), normal) != pieces->end();
    });
  });
}

}  // namespace

std::size_t count_end(const core::Pack& pack, std::span<const Token> tokens, std::size_t i, Counted counted) {
  if (!is_whole_label_number(tokens[i]) || written_as_a_place(tokens, i) || i + 1 >= tokens.size()) return 0;
  // A count written against its noun with a hyphen ("3-state").
  if (i + 2 < tokens.size() && tokens[i + 1].text == "-" && !tokens[i + 1].space_before &&
      !tokens[i + 2].space_before && in_table(kCountedNouns, tokens[i + 2].lower))
    return i + 3;
  if (tokens[i + 1].kind != TokenKind::Word) return 0;
  const std::string& noun = tokens[i + 1].lower;
  const bool things = counted == Counted::kAnyThings && noun.size() > 3 && noun.back() == 's' &&
                      !in_table(kMarkWords, noun) && !forms::read_unit_after(tokens, i) &&
                      !names_an_input(pack, noun);
  if (!in_table(kCountedNouns, noun) && !things) return 0;
  const bool in_total = token_written_as(tokens, i + 2, "in") && token_written_as(tokens, i + 3, "total");
  return in_total ? i + 4 : i + 2;
}

namespace {

// One past an ordinal that places the thing a question is about among others: "the 2nd of 3", or
// before a label word, "the 2nd test"; 0 for any other ("the 2nd peak" may be a quantity).
std::size_t position_end(std::span<const Token> tokens, std::size_t i) {
  if (!is_whole_label_number(tokens[i]) || i + 2 >= tokens.size() || tokens[i + 1].space_before ||
      tokens[i + 1].lower != ordinal_ending(tokens[i + 1].lower))
    return 0;
  if (in_table(kLabelWords, tokens[i + 2].lower)) return i + 3;
  const std::size_t of_all = after_count_of_all(tokens, i + 2);
  return of_all > i + 2 ? of_all : 0;
}

// A year, after "of" or "in" following a label or a label word ("the 2nd test of 2021", "exam in
// 2019"), or closing a heading after a label and a "," ("Revision 2 of the design, 2024:"): when the
// question was set, no value ("a gain of 2000" stays one).
bool is_year(std::span<const Token> tokens, std::size_t i, const TakenTokens& labels) {
  const Token& token = tokens[i];
  if (!is_whole_label_number(token) || token.value < 1900 || token.value > 2099 || i < 2) return false;
  if (is_one_of(tokens[i - 1].lower, {"of", "in"}))
    return labels[i - 2] || in_table(kLabelWords, tokens[i - 2].lower);
  return tokens[i - 1].text == "," && token_written_as(tokens, i + 1, ":") &&
         std::find(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(i), true) !=
             labels.begin() + static_cast<std::ptrdiff_t>(i);
}

// The number of a sub-question in a numbered list, opening the question or a sentence with its "."
// or ")" written against it ("1. Zeta from %OS. 2. Use 30% for %OS."); 0 when none is.
std::size_t list_marker_end(std::span<const Token> tokens, std::size_t i) {
  const bool opens = i == 0 || is_one_of(tokens[i - 1].text, {".", ";", "?"});
  const bool marker = opens && is_whole_label_number(tokens[i]) && tokens[i].value <= 20 &&
                      i + 2 < tokens.size() && is_one_of(tokens[i + 1].text, {".", ")"}) &&
                      !tokens[i + 1].space_before && tokens[i + 2].space_before &&
                      tokens[i + 2].kind == TokenKind::Word;
  return marker ? i + 2 : 0;
}

// One past an order, a position, a count, a list marker or a year written at `i`; 0 when none is.
std::size_t number_label_end(const core::Pack& pack, std::span<const Token> tokens, std::size_t i,
                             const TakenTokens& labels) {
  if (!is_label_number(tokens[i])) return 0;
  if (const std::size_t end =
          std::max({order_end(tokens, i), ordinal_name_end(pack, tokens, i), position_end(tokens, i),
                    count_end(pack, tokens, i, Counted::kPolesAndStates), list_marker_end(tokens, i)}))
    return end;
  return is_year(tokens, i, labels) ? i + 1 : 0;
}

// One past the word and the whole number that head the question before its ":" or ")", before a
// dash with blanks on both sides, or written against the word with a hyphen ("Step 2:", "Step #2:",
// "Step 2 - DC gain ...", "Step-2 Step response ..."); 0 when none do, or the word is an input's
// symbol.
std::size_t question_head_end(const core::Pack& pack, std::span<const Token> tokens) {
  if (tokens.size() <= 3 || tokens[0].kind != TokenKind::Word || tokens[0].lower.size() < 2 ||
      is_input_symbol(pack, tokens[0].lower))
    return 0;
  // The number may follow a "#" written against it ("Step #2:").
  const std::size_t number = tokens[1].text == "#" && !tokens[2].space_before ? 2 : 1;
  const std::size_t after = number + 1;
  const bool dash = after + 1 < tokens.size() && is_one_of(tokens[after].text, {"-", "\u2013", "\u2014"}) &&
                    tokens[after].space_before && tokens[after + 1].space_before;
  if (after < tokens.size() && is_whole_label_number(tokens[number]) &&
      (tokens[after].text == ":" || tokens[after].text == ")" || dash))
    return after + 1;
  const std::size_t hyphened = tokens[1].space_before ? 1 : label_end(tokens, 1);
  return hyphened > 1 && hyphened < tokens.size() && tokens[hyphened].kind == TokenKind::Word &&
                 tokens[hyphened].space_before
             ? hyphened
             : 0;
}

// An input's symbol, a whole number and a word that is neither a unit nor a symbol heading the
// question before its ":" ("Ki 2 test:", "Kd 2 loop:"): the word after the number makes the two a
// name for the test or the loop, as "Test 2:" is, and no value of the input ("Ti 2 s:" stays one).
std::size_t symbol_heading_end(const core::Pack& pack, std::span<const Token> tokens) {
  const bool heading = tokens.size() > 4 && tokens[0].kind == TokenKind::Word &&
                       is_input_symbol(pack, tokens[0].lower) && is_whole_label_number(tokens[1]) &&
                       tokens[2].kind == TokenKind::Word && tokens[3].text == ":";
  return heading && !forms::read_unit_after(tokens, 1) && !is_input_symbol(pack, tokens[2].lower) ? 4 : 0;
}

// A label word heading the question before its ":", alone or with one word the pack does not write
// ("Lab report:", "Exam prep:", "Plant floor:"; not "Plant gain:"): where the question comes from;
// and "Known:" or "Input data:", which heads what it gives.
std::size_t heading_end(const core::Pack& pack, std::span<const Token> tokens) {
  if (tokens.size() < 3 || tokens[0].kind != TokenKind::Word) return 0;
  if (tokens[0].lower == "input" && tokens[1].lower == "data" && tokens[2].text == ":") return 3;
  if (!(in_table(kLabelWords, tokens[0].lower) || in_table(kKnownHeads, tokens[0].lower))) return 0;
  if (tokens[1].text == ":") return 2;
  const bool plain_word = tokens[1].kind == TokenKind::Word && !is_pack_word(pack, tokens[1].lower);
  return plain_word && tokens.size() > 3 && tokens[2].text == ":" ? 3 : 0;
}

}  // namespace

bool opens_with_what_is_given(std::span<const Token> tokens) {
  if (tokens.size() < 3 || tokens[0].kind != TokenKind::Word) return false;
  if (tokens[0].lower == "input") return tokens[1].lower == "data" && tokens[2].text == ":";
  return in_table(kKnownHeads, tokens[0].lower) && (tokens[1].text == ":" || tokens[2].text == ":");
}

std::span<const std::string_view> spelled_ordinals() {
  return kSpelledOrdinals;
}

std::string_view ordinal_ending(std::string_view word) {
  for (const std::string_view ending : kOrdinalEndings)
    if (word.starts_with(ending)) return ending;
  return {};
}

TakenTokens written_labels(const core::Pack& pack, std::span<const Token> tokens) {
  TakenTokens labels(tokens.size(), false);
  // A number that heads the question before its ":" or ")" ("7.2: rise time ...", "7.3) peak time").
  if (tokens.size() > 1 && is_label_number(tokens[0]) && (tokens[1].text == ":" || tokens[1].text == ")"))
    mark(labels, 0, 2);
  mark(labels, 0, question_head_end(pack, tokens));
  mark(labels, 0, heading_end(pack, tokens));
  mark(labels, 0, symbol_heading_end(pack, tokens));
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (const NumberedStepSpan step = numbered_step_at(tokens, i, labels);
        step.kind == NumberedStep::kNamed) {
      mark(labels, step.first, step.end);
      i = step.end - 1;
    } else if (is_glued_label(token)) {
      mark_label(labels, tokens, i, i + 1);
    } else if (in_table(kReferringWords, token.lower) && i + 1 < tokens.size() &&
               opens_label(pack, tokens, i + 1)) {
      labels[i] = true;
    } else if (token.kind == TokenKind::Word && opens_label(pack, tokens, i)) {
      const std::size_t number = label_number_at(tokens, i);
      mark_label(labels, tokens, i, is_part_letter(tokens, number + 1) ? number + 2 : number + 1);
    } else if (token.kind == TokenKind::Word && in_table(kLabelWords, token.lower) &&
               after_part_letter(tokens, i + 1) > i + 1) {
      mark_label(labels, tokens, i, i + 1);
    } else if (const std::size_t standard = standard_of_tag_end(tokens, i)) {
      mark(labels, i, standard);
      i = standard - 1;
    } else if (const std::size_t tag = tag_end(pack, tokens, i)) {
      mark_label(labels, tokens, i, tag);
    } else if (const std::size_t end = numbered_item_end(tokens, i)) {
      mark_label(labels, tokens, i, end);
    } else if (const std::size_t marks = marks_end(tokens, i)) {
      mark(labels, i, marks);
    } else if (const std::size_t end = number_label_end(pack, tokens, i, labels)) {
      mark(labels, i, end);
    } else if (token.kind == TokenKind::Word && i > 0 && labels[i - 1] &&
               tokens[i - 1].kind != TokenKind::Symbol && in_table(kLabelWords, token.lower)) {
      // A label word after a label names the same thing ("Week 3 quiz").
      labels[i] = true;
    }
  }
  // Courtesy is no value and no asked word, and a heading may follow a greeting ("Hi Priya,
  // following up on the chiller loop:").
  const TakenTokens courtesy = courtesy_tokens(tokens);
  for (std::size_t i = 0; i < tokens.size(); ++i) labels[i] = labels[i] || courtesy[i];
  mark_context_headings(pack, tokens, labels);
  return labels;
}

}  // namespace ob::ask
