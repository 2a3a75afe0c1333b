#pragma once
// One reading of a question as a request for one capability, the order in which readings are
// ranked, and the test that makes a later reading a close rival of the chosen one.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/pack.h"
#include "core/request_inputs.h"
#include "search/capability_scoring.h"
#include "search/reading_index.h"

namespace ob::ask {

struct Reading {
  std::string key;
  core::RequestInputs inputs;  // in the capability's declared order
  std::vector<std::string> needs;
  std::vector<std::string> doubts;
  std::optional<std::string> target;
  std::size_t unread = 0;  // stated values no input takes
  float score = 0.0F;
  float fit = 0.0F;  // the binding's own part of the score
  // Siblings (the same inputs) from which the question does not tell this capability: it
  // writes none of the words that this capability's name has and theirs lacks (of those its
  // documented questions write).
  std::vector<std::string> untold_siblings;
  // Siblings from which the question tells this capability: it writes a word of this
  // capability's name that theirs lacks ("exact" of the exact settling time).
  std::vector<std::string> told_siblings;
  // Words of the question this capability does not mention, each doubted ("tustin" asked of the
  // zero-order hold).
  std::vector<std::string> unknown_words;
  // The damping ratio and natural frequency were read from a written b/(s^2 + a1 s + a0), which a
  // general page of a transfer function's coefficients reads as well.
  bool from_standard_form = false;

  bool complete() const { return needs.empty() && unread == 0 && doubts.empty(); }
};

// Stable: larger score first, then key in byte order. Then a reading goes after one whose words
// the question writes and its own lacks: a sibling's reading that the question tells from it
// (unless it does not tell the sibling from it either); or, at a score within the rival factor,
// a reading that places every value the question gives while this one misses one, or a reading
// of a result the question names, with no more values missing, when the question names none of
// this one's.
void sort_readings(std::vector<Reading>& readings);

// Whether a later reading competes with the chosen one: nearly its score, or the same asked
// result at half its score.
bool close_rival(const core::Pack& pack, const Reading& chosen, const Reading& later);

// The key is one of the keys.
bool key_listed(const std::vector<std::string>& keys, const std::string& key);
// The question does not tell the reading's capability from the sibling `key`.
bool untold_from(const Reading& reading, const std::string& key);

// The normal forms of the head words of the meaning of the output the reading asks for.
std::optional<std::vector<std::string>> target_meaning_words(const core::Pack& pack, const Reading& reading);

struct NameKind {
  std::string name;
  std::string kind;  // "formula", "procedure", or empty for an unknown key
};
NameKind capability_name_kind(const core::Pack& pack, std::string_view key);

void keep_relation_readings(std::vector<Reading>& readings, const core::Pack& pack);

// The keys of the first `count` base-score candidates.
std::vector<std::string> candidate_keys(const search::ReadingIndex& index,
                                        std::span<const search::Candidate> candidates, std::size_t count);

}  // namespace ob::ask
