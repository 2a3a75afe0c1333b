#include "ask/question_words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "ask/asked_result.h"
#include "ask/courtesy_words.h"
#include "ask/function_notation.h"
#include "ask/pack_text_words.h"
#include "ask/polynomial_ratio.h"
#include "ask/setting_words.h"
#include "ask/shortened_words.h"
#include "ask/story_sentences.h"
#include "ask/symbol_spelling.h"
#include "ask/transfer_ratio.h"
#include "ask/word_tables.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::size_t kMaxHeadWords = 8;
constexpr std::size_t kMaxComplementWords = 6;

// "until" ends a phrase as "before" does ("how long until the step response hits its first peak"),
// and "am" as "is" does ("I am tuning a loop on ...").
constexpr std::array<std::string_view, 58> kBoundaryWords = {
    "given",  "with",    "when",  "if",    "where",   "using",   "that",   "which", "whose",  "assuming",
    "for",    "from",    "of",    "in",    "at",      "to",      "by",     "on",    "after",  "before",
    "under",  "between", "while", "as",    "than",    "and",     "or",     "is",    "are",    "was",
    "were",   "be",      "will",  "does",  "do",      "would",   "should", "can",   "could",  "must",
    "has",    "have",    "had",   "about", "around",  "over",    "across", "among", "within", "per",
    "versus", "vs",      "into",  "onto",  "through", "whether", "until",  "am"};
constexpr std::array<std::string_view, 29> kFillerWords = {
    "a",        "is",        "an",        "be",          "are",          "was",    "the",    "its",
    "new",      "were",      "this",      "that",        "will",         "much",   "many",   "their",
    "these",    "would",     "value",     "exact",       "total",        "values", "needed", "required",
    "expected", "resulting", "numerical", "approximate", "corresponding"};
constexpr std::array<std::string_view, 5> kComplementWords = {"of", "in", "for", "about", "around"};
constexpr std::array<std::string_view, 10> kComplementFillers = {"a",   "an",   "of",   "the",   "its",
                                                                 "for", "this", "each", "these", "their"};
constexpr std::array<std::string_view, 26> kIntentWords = {
    "how", "what",    "find",    "give",     "which",    "state",    "obtain",    "choose", "solve",
    "ask", "compute", "express", "predict",  "estimate", "evaluate", "calculate", "select", "determine",
    "get", "asks",    "derive",  "simulate", "what's",   "whats",    "read",      "locate"};
constexpr std::array<std::string_view, 4> kAskingVerbs = {"give", "solve", "yield", "derive"};
// The one who asks, the subject of a verb that asks ("where should I put ...").
constexpr std::array<std::string_view, 3> kAskingSubjects = {"i", "we", "you"};
// The pronouns that are a clause's subject, before its verb ("the phase it costs", "will I see").
constexpr std::array<std::string_view, 5> kSubjectPronouns = {"i", "we", "you", "it", "they"};
// Words that open a question before what it asks: asking verbs, pronouns, conditions, and a
// greeting ("hey all, need K for ...").
constexpr std::array<std::string_view, 60> kOpenerWords = {
    "verify",   "check",  "show",  "prove", "decide", "test",    "confirm", "is",    "are",     "does",
    "do",       "can",    "will",  "would", "should", "could",   "if",      "given", "suppose", "assume",
    "consider", "let",    "use",   "using", "with",   "for",     "in",      "a",     "an",      "there",
    "we",       "i",      "you",   "they",  "it",     "here",    "this",    "that",  "these",   "those",
    "imagine",  "assess", "tell",  "say",   "on",     "at",      "after",   "when",  "two",     "three",
    "apply",    "run",    "write", "put",   "add",    "connect", "combine", "hey",   "hi",      "hello"};
// Words that ask ("how much", "how many", "how long"), quantify ("every", "both"), add to what
// else is asked ("too", "also") or carry the sentence's predicate ("lie", "becomes", "end up",
// "come back", "placed", "via", "walk me through", "has ... changed", "evaluated at") rather than name a
// topic: none is a word of the asked phrase.
// "enter" is what is done with the values asked for ("what values do I enter"); "look" carries the
// predicate of "what does the characteristic polynomial look like".
constexpr std::array<std::string_view, 66> kPredicateWords = {
    "much",    "many",   "long",    "lie",     "lies",     "become",    "becomes",   "end",        "ends",
    "make",    "makes",  "drive",   "drives",  "drove",    "converge",  "converges", "reach",      "reaches",
    "reached", "result", "results", "provide", "provides", "providing", "giving",    "build",      "identify",
    "tell",    "count",  "take",    "takes",   "get",      "gets",      "put",       "go",         "goes",
    "via",     "leave",  "leaves",  "arrive",  "arrives",  "satisfy",   "satisfies", "satisfying", "solving",
    "every",   "apply",  "applies", "applied", "both",     "too",       "also",      "come",       "comes",
    "placed",  "walk",   "changed", "enter",   "enters",   "entered",   "evaluated", "evaluating", "look",
    "looks",   "land",   "lands"};
// Adjectives that describe the thing asked about and name no other result of it ("the overall
// transfer function", "the equivalent Ki and Kd", "the symmetric P", "classic Ziegler-Nichols
// settings"): no word of the asked phrase.
// "Sudden" says how a step comes and "underdamped" what the system is, as every step and every
// second-order specification here is; "full-order" is the observer of every state, the only one a
// page designs, and "autonomous" a system without input, as a state matrix alone is. "Combined"
// is the one transfer function two connected blocks make, as "overall" and "single" are; "plain"
// is a controller with nothing added ("a plain P controller").
constexpr std::array<std::string_view, 15> kDescribingWords = {
    "classic",    "classical",      "overall",          "symmetric", "equivalent",
    "prototype",  "asymptotically", "infinite-horizon", "sudden",    "underdamped",
    "full-order", "autonomous",     "combined",         "single",    "plain"};
// Words that size an amount and name none ("an extra 35 degrees of phase", "additional lead").
constexpr std::array<std::string_view, 2> kAmountWords = {"extra", "additional"};
constexpr std::array<std::string_view, 26> kListNouns = {
    "set",     "data",      "list",       "item",        "value",      "given",  "score",
    "point",   "these",     "those",      "above",       "below",      "entry",  "group",
    "sample",  "number",    "series",     "result",      "figure",     "record", "dataset",
    "reading", "following", "collection", "observation", "measurement"};

std::string without_apostrophes(std::string word) {
  std::erase(word, '\'');
  return word;
}

bool is_sentence_end(const Token& token) {
  return token.kind == TokenKind::Symbol &&
         (token.text == "." || token.text == "?" || token.text == "!" || token.text == ";");
}

bool is_name_mark(const Token& token) {
  return token.text == "=" || token.text == ":";
}

// A filler as written or as the word it shortens ("approx" of "approx Ts").
bool is_filler(std::string_view word) {
  const std::vector<std::string_view> shortened = shortened_words(word);
  return in_table(kFillerWords, word) || (shortened.size() == 1 && in_table(kFillerWords, shortened[0]));
}

// A function written by its one-letter name against its argument ("G(s)", "L(jw)", "x[k]").
bool names_a_function_at(std::span<const Token> tokens, std::size_t i) {
  if (function_notation_end(tokens, i) != i) return true;
  return text::code_point_count(tokens[i].text) == 1 && i + 1 < tokens.size() &&
         !tokens[i + 1].space_before && (tokens[i + 1].text == "(" || tokens[i + 1].kind == TokenKind::Group);
}

// A filler written after the noun it qualifies ("Ts approx", "the gain needed"): it ends the head as
// it is skipped before one. "Value", "exact" and "total" are no such word: "final value" is a noun.
bool follows_its_noun(std::string_view word) {
  static constexpr std::array<std::string_view, 5> kAfterNoun = {"approximate", "needed", "required",
                                                                 "expected", "resulting"};
  const std::vector<std::string_view> shortened = shortened_words(word);
  return in_table(kAfterNoun, word) || (shortened.size() == 1 && in_table(kAfterNoun, shortened[0]));
}

// "double integrator", "triple integrator": the plant whose matrices the question writes, no
// operation and no integral asked for.
bool names_an_integrator_chain(std::span<const Token> tokens, std::size_t i) {
  const auto counts = [](std::string_view w) { return w == "double" || w == "triple"; };
  const std::string_view word = tokens[i].lower;
  if (counts(word)) return i + 1 < tokens.size() && tokens[i + 1].lower == "integrator";
  return word == "integrator" && i > 0 && counts(tokens[i - 1].lower);
}

// A transfer function or polynomial starts at `i` ("(s^2 + 25)/...", "(10s + 1)", "1/(s+1)^2"), not
// words in brackets ("(steady state)").
bool opens_an_expression(std::span<const Token> tokens, std::size_t i) {
  if (i < tokens.size() && tokens[i].kind == TokenKind::Number) return starts_expression(tokens, i);
  if (i + 1 >= tokens.size() || tokens[i].text != "(") return false;
  const Token& first = tokens[i + 1];
  return first.kind == TokenKind::Number || is_polynomial_variable(first);
}

// The part of a loop or the model whose value is written right after it ("the controller C(s) =
// ...", "the discrete model A = ...", "the filter (s^2 + 25)/(s^2 + s + 25)", "lead network
// (s+2)/(s+20)"): what the value is, not what is asked. A network written without its value ("a
// lead network with 40 degrees") is the design's word.
bool names_a_written_part(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 5> kParts = {"controller", "compensator", "model", "filter",
                                                             "network"};
  if (!in_table(kParts, tokens[i].lower) || i + 1 >= tokens.size()) return false;
  if (opens_an_expression(tokens, i + 1)) return true;
  if (tokens[i + 1].kind != TokenKind::Word) return false;
  const std::size_t name_end = std::max(function_notation_end(tokens, i + 1), i + 2);
  return name_end < tokens.size() && tokens[name_end].text == "=";
}

// The word before a model written with its value names what is modelled ("the motor model G(s) =
// ...", "the heater model 3/(20s + 1)"): the system the value is, no topic of its own.
bool names_what_is_modelled(std::span<const Token> tokens, std::size_t i) {
  return tokens[i].kind == TokenKind::Word && !words::is_stop_word(tokens[i].lower) &&
         i + 1 < tokens.size() && tokens[i + 1].lower == "model" && names_a_written_part(tokens, i + 1);
}

// The quantity a step changes, written before it ("a sudden temperature step", "a unit setpoint
// step"): what is stepped, no result asked for.
bool names_what_is_stepped(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 9> kQuantities = {
      "temperature", "pressure", "flow", "level", "voltage", "speed", "setpoint", "set-point", "reference"};
  return in_table(kQuantities, tokens[i].lower) && i + 1 < tokens.size() && tokens[i + 1].lower == "step";
}

// "change" right after "step" ("a step change in temperature"): the step itself, no result asked
// for.
bool names_a_step_change(std::span<const Token> tokens, std::size_t i) {
  return (tokens[i].lower == "change" || tokens[i].lower == "changes") && i > 0 &&
         tokens[i - 1].lower == "step";
}

// The kind of filter written before a filter whose value follows ("the notch filter (s^2 + 25)/...").
bool names_a_written_filter_kind(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 5> kKinds = {"notch", "low-pass", "high-pass", "band-pass",
                                                             "band-stop"};
  return in_table(kKinds, tokens[i].lower) && i + 1 < tokens.size() && tokens[i + 1].lower == "filter" &&
         names_a_written_part(tokens, i + 1);
}

// "P", "PI", "PD" or "PID" written before the controller or loop it makes ("a PD loop", "the PI
// controller", "P control"): the kind of controller the question is about, neither the number pi
// nor a symbol; "control" after a kind is the controller it names ("with PI control").
bool names_a_controller_kind(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 4> kKinds = {"P", "PI", "PD", "PID"};
  static constexpr std::array<std::string_view, 4> kMade = {"controller", "compensator", "loop", "control"};
  if (tokens[i].lower == "control" && i > 0 && in_table(kKinds, tokens[i - 1].text)) return true;
  return in_table(kKinds, tokens[i].text) && i + 1 < tokens.size() && in_table(kMade, tokens[i + 1].lower);
}

// A word followed by "=", ":", a number or a list: the name of a value ("num [1]").
bool named_value_at(std::span<const Token> tokens, std::size_t i, std::size_t end) {
  if (i + 1 >= end || tokens[i].kind != TokenKind::Word) return false;
  const Token& next = tokens[i + 1];
  return is_name_mark(next) || next.kind == TokenKind::Number || next.kind == TokenKind::Group;
}

// A word marked in `taken` was read as a value or as the name of one ("K 2"): no word of the
// phrase, it ends the head or the complement as a boundary word does.
bool is_taken(const TakenTokens& taken, std::size_t i) {
  return i < taken.size() && taken[i];
}

// "standard" (or "std") after an article and before a system's order ("the standard second-order
// system", "a std 2nd-order system") is the system of that order every second-order page computes
// on, as "prototype" is; "the standard form" of a PID names a form and is no such word. Opening a
// note ("std 2nd order ζ=0.5, ... y(1.5)?") it stays the phrase's word.
bool describes_an_order(std::span<const Token> tokens, std::size_t i) {
  if ((tokens[i].lower != "standard" && tokens[i].lower != "std") || i == 0 || i + 1 >= tokens.size())
    return false;
  if (tokens[i - 1].lower != "the" && tokens[i - 1].lower != "a") return false;
  // "2nd" may be read as the number 2 against the word "nd-order".
  std::string next = tokens[i + 1].lower;
  if (i + 2 < tokens.size() && !tokens[i + 2].space_before) next += tokens[i + 2].lower;
  static constexpr std::array<std::string_view, 4> kOrders = {"second", "2nd", "first", "1st"};
  return std::any_of(kOrders.begin(), kOrders.end(),
                     [&](std::string_view order) { return next.starts_with(order); });
}

// "how long" asks for a time.
bool asks_how_long(std::span<const Token> tokens, std::size_t i) {
  return tokens[i].lower == "long" && i > 0 && tokens[i - 1].lower == "how";
}

// "how many times" counts what the sentence goes on to say ("how many times is -1 encircled"):
// its "times" is no product and no quantity asked for.
bool counts_how_many_times(std::span<const Token> tokens, std::size_t i) {
  return tokens[i].lower == "times" && i > 0 && tokens[i - 1].lower == "many";
}

// "settle to" carries the predicate of what a response ends at ("what does the output settle to"):
// the noun before it is asked, no settling.
bool settles_to(std::span<const Token> tokens, std::size_t i) {
  return (tokens[i].lower == "settle" || tokens[i].lower == "settles") && i + 1 < tokens.size() &&
         tokens[i + 1].lower == "to";
}

// A sign against the number after it ("-1" of "is -1 encircled"): part of that number.
bool signs_a_number(std::span<const Token> tokens, std::size_t i) {
  return (tokens[i].text == "-" || tokens[i].text == "+") && i + 1 < tokens.size() &&
         tokens[i + 1].kind == TokenKind::Number && !tokens[i + 1].space_before;
}

// The words of the asked phrase a written word stands for: an abbreviation's words ("TF" is
// transfer function), the output for the quantity written as what responds ("how much has the
// level changed" of "a tank level responds as ..."); the "long" of "how long" is kept, with the
// time it asks for.
void add_phrase_word(std::span<const Token> tokens, std::size_t i, std::string word,
                     std::vector<std::string>& out) {
  if (names_what_responds(tokens, tokens[i].lower)) {
    out.emplace_back("output");
    return;
  }
  if (asks_how_long(tokens, i)) {
    out.push_back(std::move(word));
    out.emplace_back("time");
    return;
  }
  const std::vector<std::string_view> shortened = shortened_words(word);
  if (shortened.empty()) out.push_back(spelled_as_symbols_are(std::move(word)));
  for (const std::string_view w : shortened) out.emplace_back(w);
}

// The head; returns the index where it ended. An "in dB" before it goes to the complement.
std::size_t read_head(std::span<const Token> tokens, std::size_t i, std::size_t end, const TakenTokens& taken,
                      NounPhrase& phrase) {
  std::vector<std::string>& head = phrase.head;
  for (; i < end; ++i) {
    const Token& token = tokens[i];
    // The "w/" of "bilinear w/ prewarp" writes "with", which ends a noun phrase.
    if (writes_with(tokens, i)) {
      if (head.empty()) continue;
      return i;
    }
    if (token.kind != TokenKind::Word) {
      // The "-" of a range before the head is skipped with its numbers ("the 10-90% rise time").
      const bool range = token.text == "-" && i > 0 && tokens[i - 1].kind == TokenKind::Number &&
                         i + 1 < end && tokens[i + 1].kind == TokenKind::Number;
      // So is a mark taken with a label before it ("Q4." of "Q4. discrete Kalman gain").
      const bool skippable = token.kind == TokenKind::Number || token.text == "'" || token.text == "%" ||
                             range || signs_a_number(tokens, i) || is_taken(taken, i);
      if (head.empty() && skippable) continue;
      return i;
    }
    std::string w = without_apostrophes(token.lower);
    if (describes_what_is_asked(tokens, i)) continue;
    if ((is_predicate_word(w) && !asks_how_long(tokens, i)) || counts_how_many_times(tokens, i) ||
        settles_to(tokens, i) || asks_how_large(tokens, i)) {
      if (head.empty()) continue;
      return i;
    }
    // "in dB" before the head says the unit a result written in notation is asked in ("What is
    // |G(jω)| in dB").
    if (head.empty() && w == "in" && i + 1 < end && tokens[i + 1].lower == "db") {
      phrase.complement.emplace_back("db");
      ++i;
      continue;
    }
    // A function written by its name against its argument after the head ("arg L(jw)") is what the
    // head is of, no word of it.
    // A word taken with a value before the head ("dB" of "the -3 dB bandwidth") is no head word,
    // nor is a word that ends a phrase ("for" of "solve for the peak time", "does" after a
    // keyword taken whole: "how many encirclements of -1 does ... give").
    // Nor is the subject of the verb that asks ("where should I put its zero").
    if (head.empty() && (is_filler(w) || is_taken(taken, i) || in_table(kBoundaryWords, w) ||
                         in_table(kAskingSubjects, w) || counts_what_follows(tokens, i)))
      continue;
    // A subject pronoun starts the clause that says what the head does ("the phase it costs"); "i"
    // may be a symbol there.
    if (!head.empty() && (in_table(kBoundaryWords, w) || is_asking_verb(w) || names_a_value(tokens, i, end) ||
                          is_taken(taken, i) || follows_its_noun(w) || names_a_function_at(tokens, i) ||
                          (in_table(kSubjectPronouns, w) && w != "i")))
      return i;
    add_phrase_word(tokens, i, std::move(w), head);
    if (head.size() >= kMaxHeadWords) return i + 1;
  }
  return i;
}

void read_complement(std::span<const Token> tokens, std::size_t i, std::size_t end, const TakenTokens& taken,
                     std::vector<std::string>& out) {
  if (i >= end || !in_table(kComplementWords, tokens[i].lower)) return;
  for (++i; i < end; ++i) {
    if (tokens[i].kind != TokenKind::Word) return;
    std::string w = without_apostrophes(tokens[i].lower);
    if (in_table(kComplementFillers, w) || describes_what_is_asked(tokens, i)) continue;
    // So does the name of a value the binding placed ("G" of "for G=(s+2)/(...)").
    const bool names_placed_value = names_a_value(tokens, i, end) && is_taken(taken, i + 2);
    if (in_table(kBoundaryWords, w) || is_predicate_word(w) || is_taken(taken, i) || names_placed_value)
      return;
    add_phrase_word(tokens, i, std::move(w), out);
    if (out.size() >= kMaxComplementWords) return;
  }
}

NounPhrase read_phrase(std::span<const Token> tokens, std::size_t start, std::size_t end,
                       const TakenTokens& taken) {
  end = std::min(end, tokens.size());
  NounPhrase phrase;
  const std::size_t ended = read_head(tokens, start, end, taken, phrase);
  read_complement(tokens, ended, end, taken, phrase.complement);
  return phrase;
}

// One past a percentage at the sentence's start `from` ("2%", "10-90%", the "%" of "%OS"), else
// `from`.
std::size_t after_leading_percentage(std::span<const Token> tokens, std::size_t from) {
  // "%OS": the sign alone against the word it qualifies.
  if (tokens.size() > from + 1 && tokens[from].text == "%" && !tokens[from + 1].space_before) return from + 1;
  std::size_t i = from;
  while (i < tokens.size() && tokens[i].kind == TokenKind::Number) {
    ++i;
    if (i < tokens.size() && tokens[i].text == "%") return i + 1;
    if (i >= tokens.size() || tokens[i].text != "-") return from;
    ++i;
  }
  return from;
}

// One past a function's name written before "=" and the value taken for it ("G" of "G=5/(2s+1)",
// "G(s)" of "G(s) = 10/(s+2)"): the value's name, no word of the sentence; `i` when none is.
std::size_t function_name_before_value(std::span<const Token> tokens, std::size_t i,
                                       const TakenTokens& taken) {
  const Token& name = tokens[i];
  const bool capital = name.kind == TokenKind::Word && text::code_point_count(name.text) == 1 &&
                       std::isupper(static_cast<unsigned char>(name.text.front()));
  if (!capital) return i;
  const std::size_t end = std::max(function_notation_end(tokens, i), i + 1);
  return end + 1 < taken.size() && tokens[end].text == "=" && taken[end + 1] ? end : i;
}

// One past the values and their names written before the sentence's words from `from` ("wn=10,
// zeta=0.5 peak time"), with the commas and "and" between them; `from` when it opens with none (a
// function's name "y[k]" is no value).
std::size_t after_leading_values(std::span<const Token> tokens, std::size_t from, const TakenTokens& taken) {
  std::size_t i = from;
  const auto joins = [&](std::size_t k) { return tokens[k].text == "," || tokens[k].lower == "and"; };
  bool value = false;
  // The "=" between a function's name and the value written for it ("G(s) = 18/(2s^2 + 6s + 18)").
  const auto names_next = [&](std::size_t k) {
    return tokens[k].text == "=" && k > from && taken[k - 1] && k + 1 < taken.size() && taken[k + 1];
  };
  for (; i < tokens.size() && i < taken.size(); ++i) {
    if (const std::size_t name_end = function_name_before_value(tokens, i, taken); name_end != i) {
      i = name_end;  // past its "=" too
      value = true;
      continue;
    }
    if (!taken[i] && !(i > from && taken[i - 1] && joins(i)) && !names_next(i)) break;
    value = value || tokens[i].kind == TokenKind::Number || tokens[i].text == "=";
  }
  return value ? i : from;
}

// A dash set apart between the values and a word ("P(z) = ... — stable?", "G=1/(s+1)^2 - closed-loop
// stable?"): it ends the values as a colon does; no minus takes a word.
bool dashes_to_a_word(std::span<const Token> tokens, std::size_t i) {
  const std::string_view dash = tokens[i].text;
  if (dash != "-" && dash != "—" && dash != "–") return false;
  return tokens[i].space_before && i + 1 < tokens.size() && tokens[i + 1].space_before &&
         tokens[i + 1].kind == TokenKind::Word;
}

// One past the colon, arrow or dash at `i` ("wn = 4: peak time", "Ku = 6 -> ZN PI"), else `i`.
std::size_t past_colon_or_arrow(std::span<const Token> tokens, std::size_t i) {
  if (i < tokens.size() && (tokens[i].text == ":" || dashes_to_a_word(tokens, i))) return i + 1;
  if (i < tokens.size() && is_arrow(tokens, i)) return i + 1;
  if (i + 1 < tokens.size() && tokens[i].text == "-" && is_arrow(tokens, i + 1)) return i + 2;
  return i;
}

// One past the last arrow of the span that follows a value ("Kp = 3, plant 1/(s+2)^2 -> char poly"):
// what the values are to give is written after it. `start` when the span writes none.
std::size_t after_arrow_from_values(std::span<const Token> tokens, std::size_t start, std::size_t end,
                                    const TakenTokens& taken) {
  std::size_t after = start;
  for (std::size_t i = start + 1; i < end; ++i) {
    if (!is_arrow(tokens, i)) continue;
    const std::size_t before = tokens[i].text == ">" ? i - 1 : i;
    if (before > 0 && is_taken(taken, before - 1)) after = i + 1;
  }
  return after;
}

bool followed_by_more(std::span<const Token> tokens, std::size_t i) {
  return tokens[i].kind == TokenKind::Word && i + 1 < tokens.size() && !is_sentence_end(tokens[i + 1]);
}

// "where" and an auxiliary opening a sentence or a clause asks where what follows lies or goes ("...,
// where should I put its zero and pole?"); after a noun ("the point where the locus leaves the
// axis") it says which one.
bool asks_where(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 10> kAuxiliaries = {"should", "do",  "does", "will", "would",
                                                                    "must",   "can", "is",   "are",  "did"};
  const bool opens = i == 0 || is_sentence_end(tokens[i - 1]) || tokens[i - 1].text == ",";
  return opens && in_table(kAuxiliaries, tokens[i + 1].lower);
}

// "run" or "do" asked of someone before what to run ("could you run the peak time", "please do the
// rise time", "I want to do the ..."); "do the poles lie ..." and "how do the poles move" ask
// nothing of anyone.
bool asks_to_run(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 3> kAskedOf = {"please", "you", "to"};
  return (tokens[i].lower == "run" || tokens[i].lower == "do") && i > 0 &&
         in_table(kAskedOf, tokens[i - 1].lower);
}

// A request without an intent word: "Design" or "Fit" opening a sentence, a later one too ("To fix
// the phase margin we need ... Design the lead compensator.", "... reached 63.2% at 9 s. Fit an FOPDT
// model"), "where" asking where something goes, "work out", which asks as "find" does, the asked
// phrase after its "out", and "run" or "do" asked of someone.
bool requests_at(std::span<const Token> tokens, std::size_t i) {
  if (!followed_by_more(tokens, i)) return false;
  if (tokens[i].lower == "design" || tokens[i].lower == "fit")
    return i == 0 || is_sentence_end(tokens[i - 1]);
  if (tokens[i].lower == "where") return asks_where(tokens, i);
  return (tokens[i].lower == "out" && i > 0 && tokens[i - 1].lower == "work") || asks_to_run(tokens, i);
}

// "read off" asks as "read" does ("read off the phase at 2 rad/s"): the asked phrase starts after "off".
bool reads_off(std::span<const Token> tokens, std::size_t i) {
  return tokens[i].lower == "read" && i + 1 < tokens.size() && tokens[i + 1].lower == "off";
}

// "I need" or "we need" before what is needed ("I need the magnitude in dB and the phase of ..."):
// it asks where nothing else does; "need to raise" and "need it" ask for nothing.
bool states_a_need_at(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 5> kNothingNeeded = {"to", "it", "this", "that", "them"};
  return followed_by_more(tokens, i) && tokens[i].lower == "need" && i > 0 &&
         (tokens[i - 1].lower == "i" || tokens[i - 1].lower == "we") &&
         tokens[i + 1].kind == TokenKind::Word && !in_table(kNothingNeeded, tokens[i + 1].lower);
}

// Where the asked phrase of the span from `start` starts, or nothing when it asks for no phrase. A
// percentage before the first word qualifies the quantity asked for ("2% settling time: ..."); the
// values a question opens with may end at a colon or an arrow before what is asked ("G(s) = ...:
// wn, zeta", "Ku = 6, Pu = 40 s -> ZN PI").
std::optional<std::size_t> asked_start(std::span<const Token> tokens, std::size_t start, std::size_t end,
                                       const TakenTokens& taken) {
  if (tokens.empty()) return std::nullopt;
  if ((tokens[start].kind == TokenKind::Word && is_intent_word(tokens[start].lower)) ||
      requests_at(tokens, start) || states_a_need_at(tokens, start))
    return start + 1 + reads_off(tokens, start);
  if (const std::size_t arrow = after_arrow_from_values(tokens, start, end, taken);
      arrow != start && arrow < tokens.size() && tokens[arrow].kind == TokenKind::Word)
    return arrow;
  const std::size_t values = after_leading_values(tokens, start, taken);
  const std::size_t first =
      values != start ? past_colon_or_arrow(tokens, values) : after_leading_percentage(tokens, start);
  if (first < tokens.size() && tokens[first].kind == TokenKind::Word &&
      !in_table(kOpenerWords, tokens[first].lower))
    return first;
  return std::nullopt;
}

}  // namespace

bool names_a_value(std::span<const Token> tokens, std::size_t i, std::size_t end) {
  if (i + 1 >= end || !is_name_mark(tokens[i + 1])) return false;
  return tokens[i + 1].text != ":" || !named_value_at(tokens, i + 2, end);
}

bool is_list_noun(std::string_view word) {
  return in_table(kListNouns, word);
}
bool is_intent_word(std::string_view word) {
  return in_table(kIntentWords, word);
}
bool is_reader_word(std::string_view word) {
  return in_table(kBoundaryWords, word) || in_table(kFillerWords, word) || in_table(kIntentWords, word) ||
         in_table(kOpenerWords, word) || in_table(kListNouns, word);
}
bool is_asking_verb(std::string_view word) {
  return in_table(kAskingVerbs, words::normalise_word(word));
}
bool is_instruction_verb(std::string_view word) {
  return word == "convert";
}
bool is_boundary_word(std::string_view word) {
  return in_table(kBoundaryWords, word);
}
bool is_predicate_word(std::string_view word) {
  return in_table(kPredicateWords, word);
}
bool asks_how_large(std::span<const Token> tokens, std::size_t i) {
  const std::string_view word = tokens[i].lower;
  return (word == "large" || word == "big") && i > 0 && tokens[i - 1].lower == "how";
}
bool describes_what_is_asked(std::span<const Token> tokens, std::size_t i) {
  const std::string_view word = tokens[i].lower;
  const std::string_view next = i + 1 < tokens.size() ? std::string_view(tokens[i + 1].lower) : "";
  // An adjective before the noun it describes; one that ends its phrase is a noun ("the Tustin
  // equivalent of G"), except the "prototype" of an order, the standard system of that order
  // ("BW of 2nd-order prototype").
  const bool before_a_noun =
      i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Word && !is_boundary_word(next);
  // "equivalent to" after its noun says what the result equals ("the single transfer function
  // equivalent to this connection").
  if (in_table(kDescribingWords, word))
    return before_a_noun || (word == "prototype" && i > 0 && tokens[i - 1].lower.ends_with("order")) ||
           (word == "equivalent" && next == "to");
  if (describes_an_order(tokens, i)) return true;
  // "unity feedback", "unity fb": the loop the question is about, with its feedback path of 1.
  if (word == "unity" && (next == "feedback" || next == "fb")) return true;
  // An amount's size ("an extra 35 degrees"), where the question comes from ("Lab report:", "the
  // new PLC") and the signals a transfer function is named by ("speed TF ω/V") ask for nothing.
  if (in_table(kAmountWords, word) || names_the_setting(tokens, i) || in_transfer_ratio(tokens, i))
    return true;
  return names_an_integrator_chain(tokens, i) || names_a_written_part(tokens, i) ||
         names_what_is_modelled(tokens, i) || names_a_written_filter_kind(tokens, i) ||
         names_what_is_stepped(tokens, i) || names_a_step_change(tokens, i) ||
         names_a_controller_kind(tokens, i);
}
bool follows_its_pronoun_subject(std::span<const Token> tokens, std::size_t i) {
  return i > 0 && tokens[i].kind == TokenKind::Word && in_table(kSubjectPronouns, tokens[i - 1].lower) &&
         !words::is_stop_word(tokens[i].lower);
}
bool counts_what_follows(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 3> kCounts = {"two", "three", "four"};
  if (!in_table(kCounts, tokens[i].lower) || i + 1 >= tokens.size()) return false;
  const Token& next = tokens[i + 1];
  return next.kind == TokenKind::Word && !words::is_stop_word(next.lower) && !is_boundary_word(next.lower);
}
bool is_label_word(std::string_view word) {
  return !words::is_stop_word(word) && !is_list_noun(word) && !is_boundary_word(word);
}
bool names_what_responds(std::span<const Token> tokens, std::string_view word) {
  static constexpr std::array<std::string_view, 6> kResponds = {"responds", "respond", "behaves",
                                                                "behave",   "acts",    "act"};
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
    if (tokens[i].lower == word && tokens[i].kind == TokenKind::Word &&
        in_table(kResponds, tokens[i + 1].lower) &&
        (tokens[i + 2].lower == "as" || tokens[i + 2].lower == "like"))
      return true;
  return false;
}

std::vector<std::string> word_pieces(std::span<const Token> tokens) {
  std::vector<std::string> out;
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    for (const std::string_view piece : words::word_pieces(token.lower, "-"))
      if (!piece.empty()) out.push_back(without_apostrophes(std::string(piece)));
  }
  return out;
}

std::vector<std::string> text_word_pieces(std::string_view text) {
  std::string lower = text::to_lower_full(text);
  std::replace(lower.begin(), lower.end(), '-', ' ');
  std::replace(lower.begin(), lower.end(), '_', ' ');
  return word_pieces(words::tokenize_text(lower));
}

NounPhrase read_noun_phrase(std::span<const Token> tokens, std::size_t start, std::size_t end) {
  return read_phrase(tokens, start, end, {});
}

// An intent word that ends its sentence asks for nothing after it ("What DC gain does num = [10],
// den = [1, 3, 2] give?"), nor does one after its subject or before a named value.
bool asks_at(std::span<const Token> tokens, std::size_t i) {
  if (i + 1 == tokens.size() || is_sentence_end(tokens[i + 1])) return false;
  // After its subject the word is the sentence's verb, no request ("What overshoot do I get with
  // ...?").
  static constexpr std::array<std::string_view, 5> kSubjects = {"i", "we", "you", "it", "they"};
  if (i > 0 && std::find(kSubjects.begin(), kSubjects.end(), tokens[i - 1].lower) != kSubjects.end())
    return false;
  // Followed by a named value ("Which poles give OS = 0.05 ...?") or a bound that ends the sentence
  // ("... give at most?"), it asks for what the sentence named before it.
  const auto text_at = [&](std::size_t k) {
    return k < tokens.size() ? std::string_view(tokens[k].lower) : "";
  };
  if (tokens[i + 1].kind == TokenKind::Word && (text_at(i + 2) == "=" || text_at(i + 2) == ":")) return false;
  // "get" or "give" before a number says what the values are to achieve ("placed to get 10%
  // overshoot"), no request.
  if ((tokens[i].lower == "get" || tokens[i].lower == "give") && tokens[i + 1].kind == TokenKind::Number)
    return false;
  if (text_at(i + 1) == "at" && (text_at(i + 2) == "most" || text_at(i + 2) == "least") &&
      (i + 3 == tokens.size() || is_sentence_end(tokens[i + 3])))
    return false;
  // "state" and "estimate" are nouns too ("steady state", "the updated estimate"): "state" asks
  // only where a sentence starts ("State the settling time"), "estimate" also where a clause does
  // ("..., estimate the damping", "to estimate zeta", "and then estimate"). "Read" asks only there
  // too ("From the Bode plot, read the phase"); elsewhere it is what a gauge shows ("the values
  // read from the plot").
  const bool sentence_start = i == 0 || is_sentence_end(tokens[i - 1]);
  static constexpr std::array<std::string_view, 5> kClauseStarts = {",", "to", "and", "then", "please"};
  if (tokens[i].lower == "state") return sentence_start;
  if (tokens[i].lower == "estimate" || tokens[i].lower == "read")
    return sentence_start || in_table(kClauseStarts, tokens[i - 1].lower);
  return true;
}

std::size_t full_sentence_end(std::span<const Token> tokens, std::size_t from, const TakenTokens& taken) {
  for (std::size_t i = from; i < tokens.size(); ++i)
    if (is_sentence_end(tokens[i]) && tokens[i].text != ";" && !is_taken(taken, i)) return i;
  return tokens.size();
}

namespace {

// The first sentence end after `from` that no label takes, or the question's end.
std::size_t sentence_end(std::span<const Token> tokens, std::size_t from, const TakenTokens& taken) {
  for (std::size_t i = from; i < tokens.size(); ++i)
    if (is_sentence_end(tokens[i]) && !is_taken(taken, i)) return i;
  return tokens.size();
}

bool is_question_mark(std::span<const Token> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].text == "?";
}

// When the question's first full sentence does not end with "?", the first later one that does,
// as a span; nothing otherwise.
std::optional<std::pair<std::size_t, std::size_t>> later_marked_question(std::span<const Token> tokens,
                                                                         const TakenTokens& taken) {
  std::size_t end = full_sentence_end(tokens, 1, taken);
  if (is_question_mark(tokens, end)) return std::nullopt;
  while (end + 1 < tokens.size()) {
    const std::size_t start = end + 1;
    end = full_sentence_end(tokens, start + 1, taken);
    if (is_question_mark(tokens, end)) return std::pair{start, sentence_end(tokens, start + 1, taken)};
  }
  return std::nullopt;
}

// After "given" and the values it opens with, the clause after the last comma that writes no
// number is the one that asks ("Given Ki = 0.5 and Kp: 2, Ti and Td of the PID."); `start` when
// the sentence does not open with "given" or ends with a value.
std::size_t after_given_values(std::span<const Token> tokens, std::size_t start, std::size_t end,
                               const TakenTokens& taken) {
  std::size_t first = start;
  while (first < end && is_taken(taken, first)) ++first;
  if (first >= end || tokens[first].lower != "given") return start;
  std::size_t asked = start;
  for (std::size_t i = first + 1; i < end; ++i) {
    if (tokens[i].kind == TokenKind::Number) asked = start;
    if (tokens[i].text == "," && asked == start) asked = i + 1;
  }
  return asked;
}

}  // namespace

std::pair<std::size_t, std::size_t> find_intent_span(std::span<const Token> tokens,
                                                     const TakenTokens& taken) {
  if (tokens.empty()) return {0, 0};
  std::size_t start = 0;
  bool intent = false;
  // A word of courtesy asks nothing ("so I can compare with what's in the DCS").
  const TakenTokens courtesy = courtesy_tokens(tokens);
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (courtesy[i]) {
      continue;
    } else if ((tokens[i].kind == TokenKind::Word && is_intent_word(tokens[i].lower) && asks_at(tokens, i)) ||
               requests_at(tokens, i)) {
      start = i;
      intent = true;
    }
  std::size_t end = sentence_end(tokens, intent ? start + 1 : 1, taken);
  if (intent) return {start, end};
  // Without an intent word, the sentence with the question mark asks ("integral time = 4 s, Kp =
  // 2. Ki and Kd of the PID?"), else a need stated ("Lab report: I need |G(jω)| in dB ..."); the
  // others give values.
  if (const auto marked = later_marked_question(tokens, taken)) return *marked;
  for (std::size_t i = tokens.size(); i-- > 0;)
    if (states_a_need_at(tokens, i)) return {i, sentence_end(tokens, i + 1, taken)};
  // After the sentences that tell the story, the one that does not asks ("The conveyor introduces
  // a transport delay of 0.5 s. Replace it with a Pade approximant.").
  if (const std::size_t asked = opening_story_end(tokens, taken); asked > 0)
    return {asked, sentence_end(tokens, asked + 1, taken)};
  return {after_given_values(tokens, start, end, taken), end};
}

NounPhrase asked_noun_phrase(std::span<const Token> tokens, const TakenTokens& taken) {
  const auto [start, end] = find_intent_span(tokens, taken);
  const std::optional<std::size_t> from = asked_start(tokens, start, end, taken);
  if (!from) return {};
  NounPhrase phrase = read_phrase(tokens, *from, end, taken);
  if (phrase.head.empty()) return {};
  return phrase;
}

std::vector<std::string> asked_phrase_words(std::span<const Token> tokens, const TakenTokens& taken) {
  return asked_noun_phrase(tokens, taken).head;
}

WordSet label_word_set(const std::string& text) {
  WordSet set;
  const SharedWords words = text_content_words(text);
  for (const std::string& word : *words)
    if (text::code_point_count(word) >= 3 && word.find('-') == std::string::npos && !is_list_noun(word))
      set.insert(word);
  return set;
}

void add_label_word(WordSet& set, std::string_view word) {
  std::string w = words::normalise_word(word);
  if (is_label_word(w)) set.insert(std::move(w));
}

std::vector<std::string> label_word_pieces(std::span<const std::string> words) {
  std::vector<std::string> out;
  const auto add = [&](std::string_view word) {
    std::string w = words::normalise_word(word);
    if (is_label_word(w)) out.push_back(std::move(w));
  };
  for (const std::string& word : words) {
    add(word);
    if (word.find('-') == std::string::npos) continue;
    for (const std::string_view piece : words::word_pieces(word, "-"))
      if (!piece.empty()) add(piece);
  }
  return out;
}

std::vector<std::string> split_normalise(std::string_view text, char separator) {
  std::vector<std::string> out;
  for (const std::string_view piece : words::word_pieces(text, std::string_view(&separator, 1)))
    out.push_back(words::normalise_word(piece));
  return out;
}

std::vector<std::string> symbol_piece_words(const std::string& symbol) {
  const std::string lower = text::to_lower_full(symbol);
  std::vector<std::string> words;
  for (const std::string_view piece : words::word_pieces(lower, "_"))
    if (!piece.empty()) words.push_back(words::normalise_word(piece));
  return words;
}

std::string joined_symbol_word(const std::string& symbol) {
  if (symbol.find('_') == std::string::npos) return {};
  std::string joined = text::to_lower_full(symbol);
  std::erase(joined, '_');
  return words::normalise_word(joined);
}

// "jω axis", "jw-axis", "j-omega axis": the imaginary axis, named by the j that marks it.
bool names_the_imaginary_axis(const std::vector<std::string>& pieces, std::size_t i) {
  const std::string& piece = pieces[i];
  const bool j_omega = latin_spelling(piece) == "jw" || piece == "jomega" ||
                       (piece == "j" && i + 1 < pieces.size() && pieces[i + 1] == "omega");
  const std::size_t axis = piece == "j" ? i + 2 : i + 1;
  return j_omega && axis < pieces.size() && pieces[axis] == "axis";
}

WordSet question_word_set(std::span<const Token> tokens) {
  WordSet set;
  const std::vector<std::string> pieces = word_pieces(tokens);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    set.insert(words::normalise_word(piece));
    // In the Latin letters the pages spell symbols with too ("τ" is tau).
    set.insert(words::normalise_word(spelled_as_symbols_are(piece)));
    for (const std::string_view w : shortened_words(piece)) set.emplace(w);
    if (names_the_imaginary_axis(pieces, i)) set.emplace("imaginary");
  }
  return set;
}

std::string ble_adjective(std::string_view noun) {
  constexpr std::string_view kNoun = "bility";
  if (!noun.ends_with(kNoun)) return {};
  return std::string(noun.substr(0, noun.size() - kNoun.size())) + "ble";
}

}  // namespace ob::ask
