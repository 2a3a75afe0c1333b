#include "search/query_reading.h"

#include <algorithm>

#include "search/direction.h"
#include "search/fuzzy_match.h"
#include "search/search_entry.h"
#include "search/typed_values.h"
#include "search/word_stem.h"
#include "search/word_units.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/tokenizer.h"
#include "words/word_normal_form.h"

namespace ob::search {
namespace {

// A word of the same stem continues the stem as a word that a finished query word begins
// continues that word, and weighs as that prefix does.
constexpr float kSameStem = kFinishedPrefixWeight;
// A phrase is read by prefixes and near misses when each of its words could be: a finished word
// of two letters is read only whole.
constexpr std::size_t kShortestFuzzyWord = 3;
// A word that a typed value says weighs as a word of the same stem: the query holds it without
// having typed it.
constexpr float kTypedValueWord = kSameStem;

struct Ordinal {
  std::string_view written;  // a number and its ending
  std::string_view word;
};

constexpr Ordinal kOrdinals[] = {{"1st", "first"}, {"2nd", "second"}, {"3rd", "third"}};

// The Greek letters that the word normal form leaves, by the names this model's texts write.
struct GreekName {
  std::string_view letter;
  std::string_view name;
};

constexpr GreekName kGreekNames[] = {{"ζ", "zeta"}, {"τ", "tau"},     {"φ", "phi"},   {"ϕ", "phi"},
                                     {"ξ", "xi"},   {"ε", "epsilon"}, {"γ", "gamma"}, {"κ", "kappa"},
                                     {"ν", "nu"},   {"ψ", "psi"},     {"η", "eta"},   {"χ", "chi"}};
constexpr std::string_view kOmega = "ω";

// A Greek letter alone by its name ("ζ" is "zeta"); omega inside a longer word as the "w" that
// the texts write ("ωn" is "wn", "jω" is "jw").
std::string latin_letters(std::string word) {
  for (const GreekName& greek : kGreekNames)
    if (word == greek.letter) return std::string(greek.name);
  if (word == kOmega) return word;
  std::string latin;
  for (std::size_t at = 0; at < word.size();) {
    if (std::string_view(word).substr(at).starts_with(kOmega)) {
      latin += 'w';
      at += kOmega.size();
    } else {
      latin += word[at++];
    }
  }
  return latin;
}

struct QueryWord {
  std::string text;  // lower case, apostrophes removed
  bool typing;
  bool in_formula;
  std::size_t token;  // where it stands among the query's tokens
  bool valued;        // written with its value: "Kp=3", "K = [4 1]"
  Side side = Side::Unsaid;
};

// Whether the word at `w` writes no direction where it stands: a "to" before a number writes a
// value ("overshoot to 10 percent"), a "for" or "from" before "which" or "what" a question ("for
// which K is the loop stable").
bool writes_no_direction(const std::vector<words::Token>& tokens, const std::vector<QueryWord>& words,
                         std::size_t w) {
  const std::string& word = words[w].text;
  if (word == "to") return to_before_value(tokens, words[w].token);
  return (word == "for" || word == "from") && w + 1 < words.size() &&
         (words[w + 1].text == "which" || words[w + 1].text == "what");
}

// Each word's side of the direction that the query writes.
void mark_sides(const ReadingIndex& index, const std::vector<words::Token>& tokens,
                std::vector<QueryWord>& words) {
  std::vector<std::string> texts;
  for (std::size_t w = 0; w < words.size(); ++w)
    texts.push_back(writes_no_direction(tokens, words, w) ? "" : words[w].text);
  const std::vector<Side> sides = direction_sides(index, texts);
  for (std::size_t i = 0; i < words.size(); ++i) words[i].side = sides[i];
}

// The normal forms of the words written as given or asked (`written_sides`): the query's stop words
// only where they are symbols written with their values ("a=1").
std::vector<std::pair<std::string, Side>> written_words(const std::vector<words::Token>& tokens,
                                                        const std::vector<QueryWord>& words) {
  std::vector<std::size_t> word_tokens;
  std::vector<Side> direction;
  for (const QueryWord& word : words) {
    word_tokens.push_back(word.token);
    direction.push_back(word.side);
  }
  const std::vector<Side> sides = written_sides(tokens, word_tokens, direction);
  std::vector<std::pair<std::string, Side>> written;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (sides[i] == Side::Unsaid || (words::is_stop_word(words[i].text) && !words[i].valued)) continue;
    std::string normal = words::normalise_word(words[i].text);
    if (std::none_of(written.begin(), written.end(), [&](const auto& w) { return w.first == normal; }))
      written.emplace_back(std::move(normal), sides[i]);
  }
  return written;
}

bool ends_in_white_space(std::string_view q) {
  bool white = false;
  text::for_each_code_point(q,
                            [&](char32_t c, std::size_t, std::size_t) { white = text::is_white_space(c); });
  return white;
}

// "2nd" is read "second": the word "nd" written against the number 2.
std::string ordinal_word(const words::Token* number, const words::Token& word) {
  if (number == nullptr || number->kind != words::TokenKind::Number || word.space_before) return word.lower;
  const std::string written = number->text + word.lower;
  for (const Ordinal& ordinal : kOrdinals)
    if (written == ordinal.written) return std::string(ordinal.word);
  return word.lower;
}

bool written_against_number(const std::vector<words::Token>& tokens, std::size_t i) {
  return i > 0 && tokens[i - 1].kind == words::TokenKind::Number && !tokens[i].space_before;
}

// "1+j" and "-2 - j": the letter added to a number or taken from it.
bool added_to_number(const std::vector<words::Token>& tokens, std::size_t i) {
  return i > 1 && tokens[i - 2].kind == words::TokenKind::Number &&
         (tokens[i - 1].text == "+" || tokens[i - 1].text == "-");
}

// "3j", "1+2j" and "1+j" write a complex number: the letter is its imaginary unit, no word.
bool imaginary_unit(const std::vector<words::Token>& tokens, std::size_t i) {
  return (tokens[i].lower == "j" || tokens[i].lower == "i") &&
         (written_against_number(tokens, i) || added_to_number(tokens, i));
}

// A word beside an operator is a symbol of a formula ("AP + PA' = -Q"), never initials.
bool in_formula(const std::vector<words::Token>& tokens, std::size_t i) {
  return (i > 0 && is_operator(tokens[i - 1])) || (i + 1 < tokens.size() && is_operator(tokens[i + 1]));
}

// The s of a transfer function or polynomial typed in the query ("(s+1)/(s^2+2s)") is its
// variable: what the formula is, the typed values say; read as words, its letters would weigh each
// page that writes a formula in s by their count. An s set equal to a value ("s = -1+j") stays.
bool transform_variable(const std::vector<words::Token>& tokens, std::size_t i, bool typed_function) {
  const auto is_equals = [&](std::size_t at) { return at < tokens.size() && tokens[at].text == "="; };
  return typed_function && tokens[i].lower == "s" && !is_equals(i + 1) && !(i > 0 && is_equals(i - 1)) &&
         (written_against_number(tokens, i) || in_formula(tokens, i));
}

// The k or n of a sequence written at a sample ("x(k)", "u(k-1)", "x(n+1)") is its index, no word:
// read as one, it would be the gain K of every page that gives one.
bool sample_index(const std::vector<words::Token>& tokens, std::size_t i) {
  const auto is = [&](std::size_t at, std::string_view text) {
    return at < tokens.size() && tokens[at].text == text;
  };
  if ((tokens[i].text != "k" && tokens[i].text != "n") || i < 2 || !is(i - 1, "(") ||
      tokens[i - 2].kind != words::TokenKind::Word || tokens[i - 2].text.size() != 1 ||
      tokens[i - 1].space_before)
    return false;
  return is(i + 1, ")") || ((is(i + 1, "+") || is(i + 1, "-")) && i + 2 < tokens.size() &&
                            tokens[i + 2].kind == words::TokenKind::Number && is(i + 3, ")"));
}

// The letter of a sequence written at a sample in a typed equation ("y[k] = 0.5 y[k-1] + u[k]",
// "x[n+1] = A x[n]") names a signal of the equation, whose kind the typed values say: read as a word,
// it is the output y or input u of every page that writes one. Asked on its own ("y(k) from G(z)"),
// it stays the word of what is asked.
bool sequence_in_equation(const std::vector<words::Token>& tokens, std::size_t i) {
  if (tokens[i].text.size() != 1 || i + 1 >= tokens.size() || tokens[i + 1].space_before) return false;
  std::size_t after = i + 2;  // the token after the sample
  if (i + 2 < tokens.size() && sample_index(tokens, i + 2)) {
    after = i + 3;
    while (after < tokens.size() && tokens[after - 1].text != ")") ++after;
  } else {
    const std::string& group = tokens[i + 1].text;
    if (tokens[i + 1].kind != words::TokenKind::Group || group.size() < 3 ||
        (group[1] != 'k' && group[1] != 'n') || (group.size() > 3 && group[2] != '+' && group[2] != '-'))
      return false;
  }
  const bool before = i > 0 && (is_operator(tokens[i - 1]) || tokens[i - 1].kind == words::TokenKind::Number);
  return before || (after < tokens.size() && is_operator(tokens[after]));
}

std::vector<QueryWord> query_words(const std::vector<words::Token>& tokens, std::string_view q) {
  const std::vector<std::string> typed = typed_value_words(q);
  const bool typed_function = std::find(typed.begin(), typed.end(), "function") != typed.end() ||
                              std::find(typed.begin(), typed.end(), "polynomial") != typed.end();
  std::vector<QueryWord> words;
  std::size_t i = 0;
  for (; i < tokens.size() && words.size() < kMaxQueryWords; ++i) {
    if (tokens[i].kind != words::TokenKind::Word || imaginary_unit(tokens, i) ||
        transform_variable(tokens, i, typed_function) || sample_index(tokens, i) ||
        sequence_in_equation(tokens, i))
      continue;
    std::string word = latin_letters(ordinal_word(i > 0 ? &tokens[i - 1] : nullptr, tokens[i]));
    std::erase(word, '\'');
    words.push_back(
        QueryWord{std::move(word), false, in_formula(tokens, i), i, written_with_value(tokens, i)});
  }
  // Only the last token read can be a word still being typed: a symbol of a formula ("Ax + Bu") is
  // written whole, and so is a word before a typed formula or value ("roots of s^3+2s+1" does not
  // read "of" as the start of "offset").
  if (!words.empty() && !ends_in_white_space(q) && !words.back().in_formula && words.back().token + 1 == i)
    words.back().typing = true;
  return words;
}

bool has_exact(const std::vector<WordMatch>& matches) {
  return !matches.empty() && matches.front().weight >= kExactWeight;
}

void sort_matches(std::vector<WordMatch>& matches) {
  std::stable_sort(matches.begin(), matches.end(), [](const WordMatch& a, const WordMatch& b) {
    if (a.weight != b.weight) return a.weight > b.weight;
    return a.text < b.text;
  });
  if (matches.size() > kMaxWordMatches) matches.resize(kMaxWordMatches);
}

// A finished word that the table holds is that word: its prefixes and near misses are not read.
void keep_exact_when_finished(std::vector<WordMatch>& matches, bool typing) {
  if (!typing && has_exact(matches)) matches.resize(1);
}

void add_match(std::vector<WordMatch>& matches, const std::string& text, float weight) {
  const auto known = std::find_if(matches.begin(), matches.end(),
                                  [&](const WordMatch& match) { return match.text == text; });
  if (known == matches.end())
    matches.push_back(WordMatch{text, weight});
  else
    known->weight = std::max(known->weight, weight);
}

// The fuzzy matches of a normalised word and the model's other words of the same stem or of a
// stem derived from it or it from ("placing" finds "placement").
std::vector<WordMatch> word_matches(const ReadingIndex& index, const std::string& word, bool typing) {
  std::vector<WordMatch> matches = fuzzy_match(index.vocabulary, word, typing);
  keep_exact_when_finished(matches, typing);
  const std::string own = word_stem(word);
  for (const auto& [stem, words] : index.stem_words)
    if (stem == own || derives_from(stem, own) || derives_from(own, stem))
      for (const std::string& other : words) add_match(matches, other, kSameStem);
  sort_matches(matches);
  return matches;
}

// The phrases of the names and keywords that a word may be the initials of: a word of two
// letters that the model does not write, or writes only in its keys ("tf" of "transfer
// function").
const std::vector<std::pair<std::string, std::string>>* spelt_phrases(const ReadingIndex& index,
                                                                      const std::string& word) {
  if (word.size() != 2 ||
      !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }) ||
      words::is_stop_word(word) ||
      (index.word_weights.contains(word) && !index.key_only_words.contains(word)))
    return nullptr;
  const auto found = index.initials.find(word);
  return found == index.initials.end() ? nullptr : &found->second;
}

// The words that the initials may stand for, one list per initial.
void add_spelt_words(const std::vector<std::pair<std::string, std::string>>& phrases, MatchLists& lists) {
  std::vector<WordMatch> first;
  std::vector<WordMatch> second;
  const auto add = [](std::vector<WordMatch>& list, const std::string& word) {
    if (std::none_of(list.begin(), list.end(), [&](const WordMatch& m) { return m.text == word; }))
      list.push_back(WordMatch{word, kExactWeight});
  };
  for (const auto& [one, two] : phrases) {
    add(first, one);
    add(second, two);
  }
  sort_matches(first);
  sort_matches(second);
  lists.push_back(std::move(first));
  lists.push_back(std::move(second));
}

// The units of the query in order; an empty unit stands where initials spell more than one
// phrase, which no phrase crosses. `typed` is set when the last unit is the word being typed.
struct Units {
  DirectedUnits units;
  bool typed = false;

  void add(std::string unit, Side side) {
    units.units.push_back(std::move(unit));
    units.sides.push_back(side);
  }
};

// A joined word says what its pieces say: each piece is matched, and the word written whole
// stands for each piece with no more weight than the piece's own, so that a capability writing
// "discrete-time" and one writing "discrete" and "time" apart hold the query's two words alike,
// neither three times nor by the rarity of the hyphen.
void add_joined_word(const ReadingIndex& index, const QueryWord& word, QueryReading& reading) {
  std::vector<WordMatch> whole = word_matches(index, words::normalise_word(word.text), word.typing);
  std::size_t pieces = 0;
  for (const std::string_view piece : words::word_pieces(word.text, "-_")) {
    if (piece.size() < 2) continue;
    const std::string normal = words::normalise_word(piece);
    std::vector<WordMatch> matches = word_matches(index, normal, false);
    const float piece_weight = index.word_weight(normal);
    for (const WordMatch& match : whole) {
      const float whole_weight = index.word_weight(match.text);
      const float rarity = whole_weight > piece_weight ? piece_weight / whole_weight : 1.0F;
      add_match(matches, match.text, match.weight * rarity);
    }
    sort_matches(matches);
    reading.words.push_back(std::move(matches));
    ++pieces;
  }
  if (pieces == 0) reading.words.push_back(std::move(whole));
}

void add_word(const ReadingIndex& index, const QueryWord& word, QueryReading& reading, Units& units) {
  if (words::is_stop_word(word.text) && !word.typing) return;
  if (is_manner_word(word.text)) return;
  const bool joined = word.text.find_first_of("-_") != std::string::npos;
  if (joined)
    add_joined_word(index, word, reading);
  else
    reading.words.push_back(word_matches(index, words::normalise_word(word.text), word.typing));
  if (const std::vector<std::pair<std::string, std::string>>* phrases =
          word.in_formula ? nullptr : spelt_phrases(index, word.text)) {
    add_spelt_words(*phrases, reading.words);
    if (phrases->size() == 1) {
      units.add(phrases->front().first, word.side);
      units.add(phrases->front().second, word.side);
    } else {
      units.add({}, word.side);
    }
    units.typed = false;
    return;
  }
  std::vector<std::string> own = word_units(word.text);
  units.typed = word.typing && !joined && !own.empty();
  for (std::string& unit : own) units.add(std::move(unit), word.side);
}

// A phrase is matched as a word is, by its text ("peak tme" is a near miss of "peak time").
std::vector<WordMatch> phrase_matches(const ReadingIndex& index, const std::string& first,
                                      const std::string& second, bool typing) {
  const std::string text = phrase_text(first, second);
  if (text::code_point_count(first) < kShortestFuzzyWord ||
      text::code_point_count(second) < kShortestFuzzyWord) {
    if (!index.phrases.weights.contains(text)) return {};
    return {WordMatch{text, kExactWeight}};
  }
  std::vector<WordMatch> matches = fuzzy_match(index.phrases.vocabulary, text, typing);
  keep_exact_when_finished(matches, typing);
  return matches;
}

// No phrase crosses the word of a direction: "PID to standard form" writes no "PID standard".
void add_phrases(const ReadingIndex& index, const Units& units, QueryReading& reading) {
  const std::vector<std::string>& all = units.units.units;
  const std::vector<Side>& sides = units.units.sides;
  for (std::size_t i = 1; i < all.size(); ++i) {
    if (!phrase_word(all[i - 1]) || !phrase_word(all[i]) || sides[i - 1] != sides[i]) continue;
    const bool typing = units.typed && i + 1 == all.size();
    std::vector<WordMatch> matches = phrase_matches(index, all[i - 1], all[i], typing);
    if (!matches.empty()) reading.phrases.push_back(std::move(matches));
  }
}

// The tokens outside what the direction says the query is given: after "from" or "for", before a
// "to" that writes a direction.
std::string formula_text(const std::vector<words::Token>& tokens, const std::vector<QueryWord>& words) {
  const bool directed =
      std::any_of(words.begin(), words.end(), [](const QueryWord& w) { return w.side != Side::Unsaid; });
  std::size_t given_begin = tokens.size();
  std::size_t given_end = tokens.size();
  for (const QueryWord& word : words)
    if (directed && word.side == Side::Unsaid) {  // the word of the direction
      const bool towards = word.text == "to";
      given_begin = towards ? 0 : word.token + 1;
      given_end = towards ? word.token : tokens.size();
      break;
    }
  std::string text;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (i < given_begin || i >= given_end) text += (tokens[i].space_before ? " " : "") + tokens[i].text;
  return compact_text(text);
}

// The words that the query's typed values say, on the side of the direction the query writes:
// what it is given when it writes one ("bandwidth of G(s)"). Only the model's words are read.
void add_typed_value_words(const ReadingIndex& index, std::string_view q, const std::vector<QueryWord>& words,
                           QueryReading& reading) {
  const bool directed =
      std::any_of(words.begin(), words.end(), [](const QueryWord& w) { return w.side != Side::Unsaid; });
  for (const std::string& word : typed_value_words(q)) {
    std::string normal = words::normalise_word(word);
    if (!index.word_weights.contains(normal)) continue;
    reading.words.push_back({WordMatch{std::move(normal), kTypedValueWord}});
    reading.sides.push_back(directed ? Side::Given : Side::Unsaid);
    reading.valued.push_back(0);
  }
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A letter alone written in a formula or with its value ("A x[k]", "a=1"), or a capital written
// against the state or the input ("Ax", "Bu").
std::string written_letters(const std::vector<words::Token>& tokens) {
  std::string letters;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& text = tokens[i].text;
    if (tokens[i].kind != words::TokenKind::Word || !is_ascii_letter(text.front())) continue;
    if (text.size() == 1 && (in_formula(tokens, i) || written_with_value(tokens, i)))
      letters += text;
    else if (text.size() == 2 && text[0] >= 'A' && text[0] <= 'Z' && (text[1] == 'x' || text[1] == 'u') &&
             in_formula(tokens, i))
      letters += text[0];
  }
  return letters;
}

}  // namespace

QueryReading read_query(const ReadingIndex& index, std::string_view q) {
  QueryReading reading;
  Units units;
  const std::vector<words::Token> tokens = words::tokenize_text(q);
  std::vector<QueryWord> words = query_words(tokens, q);
  mark_sides(index, tokens, words);
  reading.written = written_words(tokens, words);
  for (const QueryWord& word : words) {
    add_word(index, word, reading, units);
    reading.sides.resize(reading.words.size(), word.side);
    reading.valued.resize(reading.words.size(), word.valued ? 1 : 0);
  }
  add_typed_value_words(index, q, words, reading);
  add_phrases(index, units, reading);
  const std::vector<std::string>& all = units.units.units;
  if (std::none_of(all.begin(), all.end(), [](const std::string& u) { return u.empty(); })) {
    reading.units = std::move(units.units);
    reading.last_typed = units.typed;
  }
  reading.formula_text = formula_text(tokens, words);
  reading.domain = written_domain(q);
  reading.letters = written_letters(tokens);
  return reading;
}

}  // namespace ob::search
