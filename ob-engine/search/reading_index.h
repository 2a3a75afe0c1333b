#pragma once
// The search-ready digest of a model: each capability's texts grouped and weighted, the
// model-wide vocabulary with a weight per word, the documented-form templates and two lookups
// for the question reader. Built once per distinct pack and shared read-only between threads.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/pack.h"
#include "forms/form_template.h"

namespace ob::search {

using WordSet = std::unordered_set<std::string>;

// Where a text writes a direction, which side of it a word stands on: "Ti Td to Ki Kd" is given
// Ti and Td and asks for Ki and Kd (search/direction.h).
enum class Side : unsigned char { Unsaid, Asked, Given };

// The time domain a text says a system is in; Unsaid for neither or both.
enum class Domain : unsigned char { Unsaid, Discrete, Continuous };

// A text as its units (`word_units`), each with the side of the direction it stands on.
struct DirectedUnits {
  std::vector<std::string> units;
  std::vector<Side> sides;  // one per unit
};

struct TermGroup {
  float weight;
  WordSet words;  // normalised content words of the group's source texts
};

// No twin of the other time domain (`CapabilityEntry::twin`).
inline constexpr std::size_t kNoTwin = static_cast<std::size_t>(-1);

struct CapabilityEntry {
  std::string key;
  std::string name;
  std::string topic;  // spaced; "other" (procedure) or "formulas" (relation) when empty
  std::vector<TermGroup> term_groups{};
  std::vector<std::string> sentences{};  // candidate snippets, in order
  std::string summary;
  std::string kind;                        // "procedure" or "formula"
  std::vector<std::string> other_names{};  // the keywords as typed whole (`typed_whole`)
  // The phrases (`phrase_text`) of each term group's texts, in the same groups and weights.
  std::vector<TermGroup> phrase_groups{};
  // The key without the model's prefix (unless a stop word other than its direction's is among
  // its words) and the keywords written in words, as units: the names that a query may hold,
  // inflected or misspelt, on the sides of the direction they write.
  std::vector<DirectedUnits> worded_names{};
  // The keywords written with symbols ("e^At", "G1 + G2") as `compact_text`, each with the
  // number of its units.
  std::vector<std::pair<std::string, std::size_t>> formula_names{};
  // The normal forms of a procedure's input symbols and output symbols ("ti", "kd"): what it
  // takes and what it gives, by which a query that writes a direction reads it forwards or back.
  WordSet takes{};
  WordSet gives{};
  // The content words of the names its inputs' and outputs' meanings give their quantities
  // ("damping ratio", "integral time"): what it takes and gives, named in words.
  WordSet takes_named{};
  WordSet gives_named{};
  // The time domain that the name says, or, outside the conversions between the domains (topic
  // "discretization"), that the keywords say: the discrete and continuous twins of a page.
  Domain domain = Domain::Unsaid;
  // The page of the other time domain that says the same thing (search/domain_twins.h), or kNoTwin.
  std::size_t twin = kNoTwin;
  // The symbols of one letter that it takes and gives, as written ("A", "a"): a matrix and a
  // scalar of the same letter are told apart by case.
  std::string letters{};
  // The content words of each sentence, made once so that a search finds its snippet cheaply.
  std::vector<std::vector<std::string>> sentence_words{};
};

struct NameWords {
  std::vector<std::string> words;  // distinct content words of the name, in byte order
  float name_weight;               // sum of their word weights
  // Of a name that says after "from" what the capability takes ("Damping ratio from percent
  // overshoot"), or before "to" ("PID: parallel gains to standard form"), the distinct words of
  // what it gives and of what it takes; both empty for any other name.
  std::vector<std::string> asked{};
  std::vector<std::string> given{};
};

// A capability that holds a word, with the weight of its heaviest group holding it.
struct Posting {
  std::size_t entry;
  float group_weight;
};

// Terms across the model with their weights and the capabilities holding each.
struct TermTable {
  std::vector<std::string> vocabulary;  // byte order, distinct
  std::unordered_map<std::string, float> weights;
  std::unordered_map<std::string, std::vector<Posting>> postings;

  // The term's weight; 0 for a term outside the table.
  float weight(const std::string& term) const;
};

// (type, kind) pairs in byte order; the all-inputs signature ends with ("*", "all").
using InputSignature = std::vector<std::pair<std::string, std::string>>;

struct ReadingIndex {
  std::vector<CapabilityEntry> entries;  // relations first, then procedures, in pack order
  std::vector<std::string> vocabulary;   // byte order, distinct
  std::vector<forms::FormTemplate> form_templates;
  std::vector<NameWords> name_words;  // same index as entries
  std::unordered_map<std::string, float> word_weights;
  std::unordered_set<std::string> input_symbols;  // lower case
  WordSet symbol_words;                           // every procedure's `takes` and `gives`
  // The words that name the quantities (`takes_named`, `gives_named`) of more capabilities than
  // one in sixteen ("gain", "time", "input"): too common to tell which way a query reads a
  // capability.
  WordSet common_quantity_words;
  std::map<InputSignature, std::vector<std::string>> signatures;
  // For each vocabulary word, the capabilities holding it in entries order: lets the scoring
  // visit only the capabilities that a match reaches.
  std::unordered_map<std::string, std::vector<Posting>> postings;

  // The phrases of the capabilities' texts, each weighing what it says beyond its rarer word.
  TermTable phrases;
  // The vocabulary words of each stem (`word_stem`), in byte order.
  std::unordered_map<std::string, std::vector<std::string>> stem_words;
  // The phrases of the names and keywords by their initials ("kf": "kalman filter").
  std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> initials;
  // The words that only the keys write ("tf", "ss"): abbreviations, which initials also spell.
  WordSet key_only_words;

  // The word's weight; 0 for a word outside the vocabulary.
  float word_weight(const std::string& word) const;
  // Whether "to" between these words (lower case; `after` empty when "to" ends the text) writes
  // a direction, in a query as in a name: after a symbol of the model, or between two words that
  // are no stop words ("overshoot to damping ratio"); not "response to a step".
  bool to_writes_direction(const std::string& before, const std::string& after) const;
};

using SharedReadingIndex = std::shared_ptr<const ReadingIndex>;

// The pack's index from the process cache, built and stored on first use. The pack's address
// is its identity: callers pass a pack that outlives the process's searches.
SharedReadingIndex reading_index(const core::Pack& pack);

}  // namespace ob::search
