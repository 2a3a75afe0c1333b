#include "search/word_stem.h"

#include <algorithm>

namespace ob::search {
namespace {

// The endings whose stripping ends the algorithm: each derives a word from a shorter one.
constexpr std::string_view kDerivingEndings[] = {"al",  "ance",  "ence", "er",  "ic",  "able", "ible",
                                                 "ant", "ement", "ment", "ent", "ion", "ou",   "ism",
                                                 "ate", "iti",   "ous",  "ive", "ize"};

// A suffix and what it becomes.
struct Rule {
  std::string_view suffix;
  std::string_view replacement;
};

class Stemmer {
 public:
  explicit Stemmer(std::string_view word) : b_(word) {}

  std::string stem() {
    if (b_.size() <= 2) return b_;
    plurals_and_participles();
    final_y();
    derivations();
    final_e();
    return b_;
  }

 private:
  std::string b_;

  bool consonant(std::size_t i) const {
    switch (b_[i]) {
      case 'a':
      case 'e':
      case 'i':
      case 'o':
      case 'u': return false;
      case 'y': return i == 0 || !consonant(i - 1);
      default: return true;
    }
  }

  // m: the number of vowel-consonant sequences in the first `length` letters.
  int measure(std::size_t length) const {
    int m = 0;
    std::size_t i = 0;
    while (i < length && consonant(i)) ++i;
    while (i < length) {
      while (i < length && !consonant(i)) ++i;
      if (i == length) break;
      while (i < length && consonant(i)) ++i;
      ++m;
    }
    return m;
  }

  bool has_vowel(std::size_t length) const {
    for (std::size_t i = 0; i < length; ++i)
      if (!consonant(i)) return true;
    return false;
  }

  bool double_consonant(std::size_t length) const {
    return length >= 2 && b_[length - 1] == b_[length - 2] && consonant(length - 1);
  }

  // Consonant, vowel, consonant at the end, the last not w, x or y ("hop", not "snow").
  bool short_syllable(std::size_t length) const {
    if (length < 3 || !consonant(length - 1) || consonant(length - 2) || !consonant(length - 3)) return false;
    const char last = b_[length - 1];
    return last != 'w' && last != 'x' && last != 'y';
  }

  std::size_t stem_length(std::string_view suffix) const { return b_.size() - suffix.size(); }

  void replace_end(std::string_view suffix, std::string_view replacement) {
    b_.replace(stem_length(suffix), suffix.size(), replacement);
  }

  // The longest suffix of the list that ends the word is the one tried; when its stem's
  // measure is not above `min_measure`, the word stays.
  void apply_longest(std::initializer_list<Rule> rules, int min_measure) {
    const Rule* longest = nullptr;
    for (const Rule& rule : rules)
      if (b_.size() > rule.suffix.size() && b_.ends_with(rule.suffix) &&
          (longest == nullptr || rule.suffix.size() > longest->suffix.size()))
        longest = &rule;
    if (longest != nullptr && measure(stem_length(longest->suffix)) > min_measure)
      replace_end(longest->suffix, longest->replacement);
  }

  void plurals_and_participles() {
    if (b_.ends_with("sses") || b_.ends_with("ies")) {
      b_.resize(b_.size() - 2);
    } else if (b_.ends_with("s") && !b_.ends_with("ss")) {
      b_.pop_back();
    }
    if (b_.ends_with("eed")) {
      if (measure(stem_length("eed")) > 0) b_.pop_back();
      return;
    }
    for (const std::string_view ending : {std::string_view("ed"), std::string_view("ing")})
      if (b_.ends_with(ending) && has_vowel(stem_length(ending))) {
        b_.resize(stem_length(ending));
        restore_e();
        return;
      }
  }

  // After "-ed" or "-ing": "conflat" is "conflate", "hopp" is "hop", "fil" is "file".
  void restore_e() {
    if (b_.ends_with("at") || b_.ends_with("bl") || b_.ends_with("iz")) {
      b_ += 'e';
    } else if (double_consonant(b_.size()) && b_.back() != 'l' && b_.back() != 's' && b_.back() != 'z') {
      b_.pop_back();
    } else if (measure(b_.size()) == 1 && short_syllable(b_.size())) {
      b_ += 'e';
    }
  }

  void final_y() {
    if (b_.ends_with("y") && has_vowel(b_.size() - 1)) b_.back() = 'i';
  }

  void derivations() {
    apply_longest(
        {{"ational", "ate"}, {"tional", "tion"}, {"enci", "ence"}, {"anci", "ance"}, {"izer", "ize"},
         {"abli", "able"},   {"alli", "al"},     {"entli", "ent"}, {"eli", "e"},     {"ousli", "ous"},
         {"ization", "ize"}, {"ation", "ate"},   {"ator", "ate"},  {"alism", "al"},  {"iveness", "ive"},
         {"fulness", "ful"}, {"ousness", "ous"}, {"aliti", "al"},  {"iviti", "ive"}, {"biliti", "ble"}},
        0);
    apply_longest({{"icate", "ic"},
                   {"ative", ""},
                   {"alize", "al"},
                   {"iciti", "ic"},
                   {"ical", "ic"},
                   {"ful", ""},
                   {"ness", ""}},
                  0);
    strip_ending();
  }

  void strip_ending() {
    std::string_view longest;
    for (const std::string_view ending : kDerivingEndings)
      if (b_.size() > ending.size() && b_.ends_with(ending) && ending.size() > longest.size())
        longest = ending;
    if (longest.empty()) return;
    const std::size_t length = stem_length(longest);
    if (measure(length) <= 1) return;
    if (longest == "ion" && b_[length - 1] != 's' && b_[length - 1] != 't') return;
    b_.resize(length);
  }

  void final_e() {
    if (b_.ends_with("e")) {
      const std::size_t length = b_.size() - 1;
      const int m = measure(length);
      if (m > 1 || (m == 1 && !short_syllable(length))) b_.pop_back();
    }
    if (b_.ends_with("ll") && measure(b_.size()) > 1) b_.pop_back();
  }
};

// The British endings of a verb and its derivations, which read as the "-ize" the pages write.
constexpr std::string_view kBritishEndings[] = {"isations", "isation", "isers", "iser",
                                                "ising",    "ised",    "ises",  "ise"};
// Letters before the ending, so that "rise", "raise", "noise" and "wise" keep their "s".
constexpr std::size_t kBritishStem = 3;

}  // namespace

// "discretising" reads as "discretizing", "realisation" as "realization".
std::string american_spelling(std::string_view word) {
  for (const std::string_view ending : kBritishEndings)
    if (word.ends_with(ending) && word.size() >= ending.size() + kBritishStem) {
      std::string american(word);
      american[word.size() - ending.size() + 1] = 'z';
      return american;
    }
  return std::string(word);
}

std::string word_stem(std::string_view word) {
  if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return std::string(word);
  return Stemmer(american_spelling(word)).stem();
}

bool derives_from(std::string_view longer, std::string_view shorter) {
  if (longer.size() <= shorter.size() || !longer.starts_with(shorter)) return false;
  const std::string_view ending = longer.substr(shorter.size());
  return std::find(std::begin(kDerivingEndings), std::end(kDerivingEndings), ending) !=
         std::end(kDerivingEndings);
}

}  // namespace ob::search
