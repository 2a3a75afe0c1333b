#include "ask/misspelt_words.h"

#include <algorithm>
#include <array>

#include "ask/ask_trace.h"
#include "ask/shortened_words.h"
#include "search/word_stem.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// A shorter word is a symbol or an abbreviation as often as a slip ("wn", "Ts", "Kp", "tau"), and
// one slip away from too many words to tell which was meant.
constexpr std::size_t kShortestMisspelt = 5;
// A word the slip reaches has four letters or more ("jurry" is the Jury test).
constexpr std::size_t kShortestMeant = 4;
// A letter changed is a slip in words of eight letters or more ("responce", "decrament").
constexpr std::size_t kShortestChanged = 8;

// Everyday words of the questions, written about the plant and the work, that the pages never
// write and that lie one slip from a word they do: each is itself, never that word ("raise" is no
// rise, "three cycles" no "there", "at least" no "last").
constexpr std::array<std::string_view, 10> kEverydayWords = {
    "raise", "three", "derive", "identity", "internal", "forum", "least", "width", "phrase", "droop"};

bool is_letter(char c) {
  return c >= 'a' && c <= 'z';
}

bool letters_only(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return is_letter(c) || c == '-'; });
}

// How near two words are: a letter dropped, added or two neighbours swapped is the slip of fast
// typing; a letter changed is one too, but farther, and only in a long word, as shorter real words
// differ by one ("while" and "whole", "drive" and "drove"). No slip is at the first letter, which
// is rarely mistyped and often tells real words apart ("crank" and "rank", "junction" and
// "function"). A change, a letter added or dropped at the end is another ending ("shows" and
// "shown", "computed" and "compute"), no slip, unless the letter doubles the one before it
// ("Ackerman" of "Ackermann"). A "-" or "_" added or dropped joins or parts words, no slip of a
// letter ("cut-off", "ypeak" and "phimax" are read by their own rules).
enum class Slip : unsigned char { None, Changed, Typed };

Slip slip_between(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1 || a == b) return Slip::None;
  std::size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  if (i == 0) return Slip::None;
  if (a.size() > b.size()) {
    const bool ending = i == b.size() && a[i] != a[i - 1];
    return !ending && is_letter(a[i]) && a.substr(i + 1) == b.substr(i) ? Slip::Typed : Slip::None;
  }
  if (i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2))
    return Slip::Typed;
  const bool changed = i + 1 < a.size() && a.size() >= kShortestChanged && is_letter(a[i]) &&
                       is_letter(b[i]) && a.substr(i + 1) == b.substr(i + 1);
  return changed ? Slip::Changed : Slip::None;
}

bool in_vocabulary(const search::ReadingIndex& index, const std::string& word) {
  return std::binary_search(index.vocabulary.begin(), index.vocabulary.end(), word);
}

bool is_everyday_word(std::string_view word) {
  return std::find(kEverydayWords.begin(), kEverydayWords.end(), word) != kEverydayWords.end();
}

// A word of the pages in any of its forms ("computed", "raises"), a stop word, an abbreviation
// or an everyday word.
bool knows_whole(const search::ReadingIndex& index, std::string_view word) {
  const std::string normal = words::normalise_word(word);
  return in_vocabulary(index, std::string(word)) || in_vocabulary(index, normal) ||
         words::is_stop_word(word) || words::is_stop_word(normal) || is_everyday_word(word) ||
         !shortened_words(word).empty() || index.stem_words.contains(search::word_stem(word));
}

// A known word, or one joined of known words ("pi-control" is no slip of "pid-control").
bool reader_knows(const search::ReadingIndex& index, const std::string& word) {
  if (knows_whole(index, word)) return true;
  const std::vector<std::string_view> pieces = words::word_pieces(word, "-");
  return pieces.size() > 1 && std::all_of(pieces.begin(), pieces.end(), [&](std::string_view piece) {
           return piece.empty() || knows_whole(index, piece);
         });
}

// The one known word nearest `word` by a slip: a word of the pages, a stop word ("calculate") or
// an everyday word; none for none or two at the nearest slip.
std::optional<std::string> only_near_word(const search::ReadingIndex& index, const std::string& word) {
  std::optional<std::string> near;
  Slip nearest = Slip::None;
  bool several = false;
  const auto consider = [&](std::string_view known) {
    const Slip slip = known.size() < kShortestMeant ? Slip::None : slip_between(word, known);
    if (slip == Slip::None || slip < nearest || near == known) return;
    several = slip == nearest;
    nearest = slip;
    near = std::string(known);
  };
  for (const std::string& known : index.vocabulary) consider(known);
  for (const std::string_view known : words::stop_words()) consider(known);
  for (const std::string_view known : kEverydayWords) consider(known);
  return several ? std::nullopt : near;
}

// The word with a first capital when the written word has one.
std::string as_written(std::string word, const std::string& written) {
  if (!written.empty() && written.front() >= 'A' && written.front() <= 'Z')
    word.front() = static_cast<char>(word.front() - 'a' + 'A');
  return word;
}

// A word written in capitals is an acronym ("SIMC", "FOPTD"), however near a word.
bool an_acronym(std::string_view text) {
  return std::count_if(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) > 1;
}

}  // namespace

std::optional<std::string> misspelt_word(const search::ReadingIndex& index, std::string_view word) {
  const std::string w(word);
  if (w.size() < kShortestMisspelt || !letters_only(w) || reader_knows(index, w)) return std::nullopt;
  if (std::optional<std::string> whole = only_near_word(index, w)) return whole;
  // A joined word is read piece by piece ("phase-margn"): each unknown piece by itself.
  if (w.find('-') == std::string::npos) return std::nullopt;
  std::string read;
  bool changed = false;
  const std::vector<std::string_view> pieces = words::word_pieces(w, "-");
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const std::optional<std::string> meant = misspelt_word(index, pieces[p]);
    if (p > 0) read += '-';
    read += meant ? *meant : std::string(pieces[p]);
    changed = changed || meant.has_value();
  }
  return changed ? std::optional<std::string>(read) : std::nullopt;
}

std::vector<Token> misspellings_corrected(const search::ReadingIndex& index, std::vector<Token> tokens) {
  for (Token& token : tokens) {
    if (token.kind != TokenKind::Word || an_acronym(token.text)) continue;
    // "Ackerman's formula": the word before the possessive.
    const bool possessive = token.lower.ends_with("'s");
    const std::string word = possessive ? token.lower.substr(0, token.lower.size() - 2) : token.lower;
    const std::optional<std::string> meant = misspelt_word(index, word);
    if (!meant) continue;
    trace_misspelling(token.text, *meant);
    token.lower = *meant + (possessive ? "'s" : "");
    token.text = as_written(token.lower, token.text);
  }
  return tokens;
}

}  // namespace ob::ask
