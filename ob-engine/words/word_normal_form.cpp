/*
 * Turns free text into the list of comparable words that a search matches on. Text is cut into
 * tokens, and each word token loses its apostrophes, is folded to a normal form and is dropped if
 * it is a stop word either before or after folding. Hyphenated words go through the same folding a
 * second time, piece by piece. Everything works on lower-case input and constant tables, so no
 * state is kept between calls.
 */
#include "words/word_normal_form.h"

#include <algorithm>
#include <array>

#include "text/utf8.h"
#include "words/tokenizer.h"

namespace ob::words {
namespace {

constexpr std::array<std::string_view, 110> kStopWords = {
    "a",      "an",    "the",   "of",      "in",      "on",      "at",        "to",        "for",
    "and",    "or",    "is",    "are",     "was",     "were",    "be",        "been",      "by",
    "with",   "from",  "as",    "that",    "this",    "these",   "those",     "it",        "its",
    "what",   "which", "who",   "whom",    "find",    "compute", "calculate", "determine", "given",
    "give",   "using", "use",   "how",     "does",    "do",      "if",        "when",      "where",
    "there",  "then",  "than",  "into",    "per",     "has",     "have",      "had",       "will",
    "would",  "can",   "could", "should",  "must",    "we",      "you",       "your",      "our",
    "i",      "me",    "my",    "they",    "their",   "he",      "she",       "his",       "her",
    "them",   "so",    "such",  "each",    "any",     "all",     "some",      "about",     "after",
    "before", "over",  "under", "between", "through", "during",  "out",       "up",        "down",
    "off",    "not",   "no",    "only",    "also",    "very",    "just",      "please",    "evaluate",
    "obtain", "get",   "whats", "what's",  "let",     "suppose", "assume",    "consider",  "value",
    "result", "answer"};

struct GreekName {
  std::string_view letter;
  std::string_view name;
};

// Two of the "mu" entries look alike but are different code points, the Greek letter and the micro
// sign. A letter is replaced only when it is the whole word.
constexpr GreekName kGreekNames[] = {{"σ", "sigma"}, {"μ", "mu"},    {"µ", "mu"},    {"λ", "lambda"},
                                     {"α", "alpha"}, {"β", "beta"},  {"ρ", "rho"},   {"θ", "theta"},
                                     {"ω", "omega"}, {"δ", "delta"}, {"Δ", "delta"}, {"π", "pi"}};

std::string without_apostrophes(std::string_view word) {
  std::string out(word);
  std::erase(out, '\'');
  return out;
}

}  // namespace

bool is_stop_word(std::string_view word) {
  return std::find(kStopWords.begin(), kStopWords.end(), word) != kStopWords.end();
}

// The span views a table with static lifetime, so callers may keep it.
std::span<const std::string_view> stop_words() {
  return kStopWords;
}

std::string normalise_word(std::string_view word) {
  for (const GreekName& greek : kGreekNames)
    if (word == greek.letter) return std::string(greek.name);
  // Without this exception the plural rule would fold "times" into "time".
  if (word == "times") return std::string(word);
  // Counted in code points, not bytes, so accented letters do not make a short word look long
  // enough to fold.
  const std::size_t n = text::code_point_count(word);
  if (n <= 3) return std::string(word);
  std::string normal(word);
  if (n >= 5 && word.ends_with("ies")) {
    // "frequencies" is cut to "frequenci", then its last letter becomes "y".
    normal.resize(normal.size() - 2);
    normal.back() = 'y';
  } else if (word.ends_with("s") && !word.ends_with("ss") && !word.ends_with("us") && !word.ends_with("is")) {
    normal.pop_back();
  }
  // The British spelling of a noun in "-isation" reads as the pages' "-ization" ("discretisation").
  constexpr std::string_view kBritish = "isation";
  // Runs after the plural is removed, so "discretisations" also ends as "discretization".
  if (normal.ends_with(kBritish)) normal.replace(normal.size() - kBritish.size(), kBritish.size(), "ization");
  return normal;
}

std::vector<std::string> content_words(std::string_view text) {
  std::vector<std::string> words;
  for (const Token& token : tokenize_text(text)) {
    if (token.kind != TokenKind::Word) continue;
    const std::string word = without_apostrophes(token.lower);
    std::string normal = normalise_word(word);
    // Both forms are tested: "does" would fold to "doe" and slip through, while "values" is caught
    // only as "value".
    if (!is_stop_word(word) && !is_stop_word(normal)) words.push_back(std::move(normal));
    if (word.find('-') == std::string::npos) continue;
    for (const std::string_view piece : word_pieces(word, "-"))
      if (!piece.empty() && !is_stop_word(piece)) words.push_back(normalise_word(piece));
  }
  return words;
}

// The pieces are views into the caller's word, which must outlive them. An empty word gives one
// empty piece, and "a-" gives "a" and an empty one.
std::vector<std::string_view> word_pieces(std::string_view word, std::string_view separators) {
  std::vector<std::string_view> pieces;
  for (std::size_t begin = 0;;) {
    const std::size_t end = std::min(word.find_first_of(separators, begin), word.size());
    pieces.push_back(word.substr(begin, end - begin));
    if (end == word.size()) return pieces;
    begin = end + 1;
  }
}

}  // namespace ob::words
