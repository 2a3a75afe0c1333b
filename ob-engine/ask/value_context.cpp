#include "ask/value_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "ask/pack_text_words.h"
#include "ask/shortened_words.h"
#include "ask/symbol_spelling.h"
#include "search/word_stem.h"
#include "text/unicode_text.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::size_t kWordsBefore = 6;
constexpr std::size_t kWordsAfter = 3;

// An arrow ("->", "→", "⇒") points from what is given to what is asked: the results written after
// it ("2 cycles apart -> delta, zeta") are no words of the value before it.
bool ends_walk(const Token& token) {
  if (token.kind == TokenKind::Number || token.kind == TokenKind::Group) return true;
  if (token.kind == TokenKind::Symbol)
    return token.text == "." || token.text == "?" || token.text == "!" || token.text == ";" ||
           token.text == "," || token.text == ">" || token.text == "→" || token.text == "⇒";
  return token.lower == "and";
}

// A word that spells out this many words or more names a whole model ("FOPDT",
// "first-order-plus-dead-time"); away from a value it names what the value is of, not the value:
// "a FOPDT model with gain 1.8" writes a gain, no dead time.
constexpr std::size_t kWordsOfAModel = 3;

// The word at `i` is the name of the number written right after it, maybe with "at", "=" or ":"
// between ("zero 1 pole 9", "zero at 1 pole at 9"): no word of the number before it.
bool names_the_next_number(std::span<const Token> tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Word) return false;
  std::size_t next = i + 1;
  if (next < tokens.size() &&
      (tokens[next].lower == "at" || tokens[next].text == "=" || tokens[next].text == ":"))
    ++next;
  return next < tokens.size() && tokens[next].kind == TokenKind::Number;
}

void add_token_words(const Token& token, float weight, bool near, std::vector<ContextWord>& out) {
  const auto add = [&](std::string_view piece) {
    std::string w(piece);
    std::erase(w, '\'');
    w = words::normalise_word(w);
    if (!words::is_stop_word(w)) out.push_back(ContextWord{std::move(w), weight});
  };
  const auto add_all = [&](const std::vector<std::string_view>& pieces) {
    if (near || pieces.size() < kWordsOfAModel)
      for (const std::string_view piece : pieces) add(piece);
  };
  add(token.lower);
  // A Greek letter names what its symbol spells ("a ζ of 0.7" is a zeta).
  if (const std::string spelled = spelled_as_symbols_are(token.lower); spelled != token.lower) add(spelled);
  // An abbreviation names what its words name ("deadtime 6 s" is a dead time).
  add_all(shortened_words(token.lower));
  if (token.lower.find('-') == std::string::npos) return;
  add_all(words::word_pieces(token.lower, "-"));
}

// Process control's names of a loop's signals, by the words they end with: the controller's output
// is what steps the process, its input, and the process variable its output ("the controller output
// was stepped by 10 units and the process variable rose by 12").
struct SignalName {
  std::string_view first;
  std::string_view last;
  std::string_view signal;
};
constexpr std::array<SignalName, 4> kSignalNames = {{{"controller", "output", "input"},
                                                     {"manipulated", "variable", "input"},
                                                     {"process", "variable", "output"},
                                                     {"controlled", "variable", "output"}}};

// The signal the two words ending at `i` name, or nothing.
std::optional<std::string_view> signal_named_at(std::span<const Token> tokens, std::size_t i) {
  if (i == 0) return std::nullopt;
  for (const SignalName& name : kSignalNames)
    if (tokens[i].lower == name.last && tokens[i - 1].lower == name.first) return name.signal;
  return std::nullopt;
}

bool better(float candidate, float best) {
  return candidate > best;
}  // NaN never wins

float largest_other(const ScoreMatrix& scores, std::size_t row, std::size_t column, bool along_row) {
  float largest = 0.0F;
  const std::size_t count = along_row ? scores[row].size() : scores.size();
  for (std::size_t k = 0; k < count; ++k) {
    if (k == (along_row ? column : row)) continue;
    const float score = along_row ? scores[row][k] : scores[k][column];
    if (better(score, largest)) largest = score;
  }
  return largest;
}

// A short verb doubles its last consonant before "ing": "map" and "mapping". Its past ("stepped")
// is no noun of a page and stays apart.
bool doubles_its_consonant(std::string_view verb, std::string_view form) {
  constexpr std::string_view kVowels = "aeiou";
  constexpr std::string_view kEnding = "ing";
  if (verb.size() < 3 || kVowels.find(verb.back()) != std::string_view::npos ||
      kVowels.find(verb[verb.size() - 2]) == std::string_view::npos)
    return false;
  return form.size() == verb.size() + 1 + kEnding.size() && form.starts_with(verb) &&
         form[verb.size()] == verb.back() && form.ends_with(kEnding);
}

// The longer word is the shorter one, or the shorter without its final "e", with a verb's or a
// noun's ending: "tune" and "tuning", "discretize" and "discretization", "close" and "closed",
// "settle" and "settling", "place" and "placement", "depart" and "departure", "map" and "mapping".
bool same_stem(std::string_view a, std::string_view b) {
  static constexpr std::array<std::string_view, 6> kEndings = {"ing", "ed", "ion", "ation", "ment", "ure"};
  if (a.size() > b.size()) std::swap(a, b);
  if (doubles_its_consonant(a, b)) return true;
  if (a.size() < 4) return false;
  // An adjective in "-ant" or "-ent" and its noun in "-ance" or "-ence" ("resonant", "resonance").
  if ((a.ends_with("ant") || a.ends_with("ent")) && b.size() == a.size() + 1 && b.ends_with("ce") &&
      b.starts_with(a.substr(0, a.size() - 1)))
    return true;
  for (const std::string_view stem : {a, a.ends_with('e') ? a.substr(0, a.size() - 1) : a})
    for (const std::string_view ending : kEndings)
      if (b.size() == stem.size() + ending.size() && b.starts_with(stem) && b.ends_with(ending)) return true;
  return false;
}

}  // namespace

// Words engineers write for a word of a meaning: a settling band is also its criterion, a step's
// size its amplitude, its magnitude, its height, the step itself or, for a ramp, its slope; an
// increase its factor or how many times it goes up ("up 4 times"); a steady value the steady
// state's; a sampling period its sampling time or interval, or "every" for how often it samples;
// a corner frequency a break or cutoff frequency; a dead time a time delay; a final value the
// value a response settles at (or is "settling at"), a peak the value it peaked at, and a response the output
// it is ("a peak output of 1.3"), a derivative action its rate ("rate time"), as the integral action's reset
// is in its meaning, and a spring's stiffness its rate ("a spring rate of 20000 N/m").
constexpr std::pair<std::string_view, std::string_view> kWrittenForMeaningWord[] = {
    {"band", "criterion"},  {"size", "amplitude"}, {"size", "magnitude"},  {"size", "slope"},
    {"size", "step"},       {"size", "height"},    {"increase", "factor"}, {"increase", "times"},
    {"steady", "state"},    {"period", "time"},    {"period", "interval"}, {"period", "every"},
    {"corner", "break"},    {"corner", "cutoff"},  {"dead", "delay"},      {"final", "settle"},
    {"final", "settled"},   {"final", "settling"}, {"peak", "peaked"},     {"response", "output"},
    {"derivative", "rate"}, {"stiffness", "rate"}};

bool written_for(std::string_view meaning_word, std::string_view written) {
  return std::any_of(std::begin(kWrittenForMeaningWord), std::end(kWrittenForMeaningWord),
                     [&](const auto& pair) { return pair.first == meaning_word && pair.second == written; });
}

WordSet input_words(const core::InputSpec& input) {
  const SharedWords meaning = text_content_words(input.meaning);
  WordSet words(meaning->begin(), meaning->end());
  for (const auto& [meaning_word, written] : kWrittenForMeaningWord)
    if (words.contains(std::string(meaning_word))) words.insert(std::string(written));
  for (std::string& word : symbol_piece_words(input.symbol)) words.insert(std::move(word));
  return words;
}

std::vector<ContextWord> value_context_words(std::span<const Token> tokens, std::size_t position,
                                             std::size_t extra) {
  std::vector<ContextWord> out;
  std::size_t counted = 0;
  for (std::size_t i = std::min(position, tokens.size()); i-- > 0 && counted < kWordsBefore;) {
    // A colon before the value's own words ends what names it: "mass-spring-damper: mass 2" names
    // the mass, and no spring.
    if (ends_walk(tokens[i]) || (tokens[i].text == ":" && counted > 0)) break;
    if (tokens[i].kind != TokenKind::Word) continue;
    const float weight = counted < 2 ? 1.0F : 0.8F;
    if (const std::optional<std::string_view> signal = signal_named_at(tokens, i)) {
      out.push_back(ContextWord{std::string(*signal), weight});
      --i;
    } else {
      add_token_words(tokens[i], weight, counted < 2, out);
    }
    ++counted;
  }
  counted = 0;
  for (std::size_t i = position + extra + 1; i < tokens.size() && counted < kWordsAfter; ++i) {
    if (ends_walk(tokens[i]) || names_the_next_number(tokens, i)) break;
    if (tokens[i].kind != TokenKind::Word) continue;
    add_token_words(tokens[i], counted == 0 ? 1.5F : 0.5F, counted == 0, out);
    ++counted;
  }
  return out;
}

float word_overlap_score(std::span<const ContextWord> context, const WordSet& words,
                         const std::unordered_map<std::string, float>& vocabulary) {
  if (context.empty() || words.empty()) return 0.0F;
  std::unordered_set<std::string> counted;
  float score = 0.0F;
  for (const ContextWord& c : context) {
    if (!words.contains(c.word) || !counted.insert(c.word).second) continue;
    float factor = 1.0F;
    if (!vocabulary.empty())
      if (const auto found = vocabulary.find(c.word); found != vocabulary.end())
        factor = found->second >= 0.5F ? found->second : 0.5F;  // a NaN weight gives 0.5
    score += c.weight * factor;
  }
  return score;
}

Assignment assign_unambiguous(const ScoreMatrix& scores, float margin) {
  const std::size_t rows = scores.size();
  const std::size_t columns = rows == 0 ? 0 : scores[0].size();
  std::vector<bool> row_open(rows, true), row_blocked(rows, false), column_open(columns, true),
      column_blocked(columns, false);
  Assignment result;
  for (std::size_t pass = 0; pass < rows + columns && columns > 0; ++pass) {
    std::size_t best_row = rows, best_column = 0;
    float best = 0.0F;
    for (std::size_t r = 0; r < rows; ++r) {
      if (!row_open[r] || row_blocked[r]) continue;
      for (std::size_t c = 0; c < columns; ++c)
        if (column_open[c] && !column_blocked[c] && better(scores[r][c], best)) {
          best = scores[r][c];
          best_row = r;
          best_column = c;
        }
    }
    if (best_row == rows) break;
    if (largest_other(scores, best_row, best_column, true) * margin > best) {
      row_blocked[best_row] = true;
    } else if (largest_other(scores, best_row, best_column, false) * margin > best) {
      column_blocked[best_column] = true;
    } else {
      result.pairs.emplace_back(best_row, best_column);
      row_open[best_row] = false;
      column_open[best_column] = false;
    }
  }
  for (std::size_t r = 0; r < rows; ++r)
    if (row_open[r]) result.rows_left.push_back(r);
  for (std::size_t c = 0; c < columns; ++c)
    if (column_open[c]) result.columns_left.push_back(c);
  return result;
}

bool in_family(const core::InputSpec& input, TypeFamily family) {
  const std::string& t = input.type;
  switch (family) {
    case TypeFamily::List: return t == "vector" || t == "matrix" || t == "edges";
    case TypeFamily::Number: return t.empty() || t == "number" || t == "integer";
    case TypeFamily::Choice: return t == "choice";
  }
  return false;
}

bool holds_word_form(const WordSet& words, const std::string& word) {
  const auto holds = [&](const std::string& form) {
    return words.contains(form) ||
           std::any_of(words.begin(), words.end(), [&](const std::string& w) { return same_stem(w, form); });
  };
  // A British "-ise" is the pages' "-ize" ("discretise").
  const std::string american = search::american_spelling(word);
  return holds(word) || (american != word && holds(american));
}

bool writes_choice(std::string_view word, std::string_view choice) {
  if (word == choice) return true;
  constexpr std::string_view kAlone = "-only";
  if (word.size() == choice.size() + kAlone.size() && word.starts_with(choice) && word.ends_with(kAlone))
    return true;
  // An abbreviation has no adjective: "PIC" of a tag is no P controller.
  constexpr std::size_t kShortestWord = 3;
  const std::string_view stem = choice.ends_with('a') ? choice.substr(0, choice.size() - 1) : choice;
  return choice.size() >= kShortestWord && word.size() == stem.size() + 2 && word.starts_with(stem) &&
         word.ends_with("ic");
}

bool is_choice_word(const core::InputSpec& input, const std::string& word) {
  return std::any_of(input.choices.begin(), input.choices.end(), [&](const std::string& choice) {
    return writes_choice(word, words::normalise_word(text::to_lower_full(choice)));
  });
}

bool writes_a_choice(const core::ProcedureSpec& procedure, const std::string& word) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return is_choice_word(input, word); });
}

bool names_a_pid_kind(const core::ProcedureSpec& procedure, const std::string& word) {
  if (word != "pi" && word != "pd" && word != "p-only") return false;
  const SharedWords name = text_content_words(procedure.name);
  return std::find(name->begin(), name->end(), "pid") != name->end();
}

bool capability_has_term(const search::CapabilityEntry& entry, const std::string& word) {
  return std::any_of(entry.term_groups.begin(), entry.term_groups.end(),
                     [&](const search::TermGroup& group) { return holds_word_form(group.words, word); });
}

std::vector<std::size_t> outputs_naming_word(std::span<const core::OutputSpec> outputs,
                                             const std::string& word) {
  // The last head word of the meaning, or of the other name it writes in parentheses
  // ("H-infinity norm (peak gain)" names a gain too).
  const auto heads_with = [&](std::span<const Token> tokens) {
    const NounPhrase phrase = read_noun_phrase(tokens, 0, tokens.size());
    return !phrase.head.empty() && words::normalise_word(phrase.head.back()) == word;
  };
  std::vector<std::size_t> found;
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    const std::string& meaning = outputs[o].meaning;
    const std::size_t open = meaning.find('(');
    const std::size_t close = meaning.find(')', open);
    const bool other_name = open != std::string::npos && close != std::string::npos &&
                            heads_with(*text_tokens(meaning.substr(open + 1, close - open - 1)));
    if (heads_with(*text_tokens(meaning)) || other_name) {
      found.push_back(o);
      continue;
    }
    const std::vector<std::string> pieces = symbol_piece_words(outputs[o].symbol);
    if (std::find(pieces.begin(), pieces.end(), word) != pieces.end()) found.push_back(o);
  }
  return found;
}

}  // namespace ob::ask
