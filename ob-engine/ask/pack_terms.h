#pragma once
// The pack's question-reading vocabulary ("terms") in typed form: wording the reader knows it
// does not read, the phrases that state a situation, and the phrases that imply a value. A
// member of another form than expected counts as absent.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "json/json_value.h"

namespace ob::ask {

struct ContextPhrase {
  std::string phrase;
  std::string tag;
};

// A phrase that gives a quantity of one kind and role a value with its unit.
struct ImpliedValue {
  std::string phrase;
  std::string kind;
  std::string role;
  std::string unit;
  double value;  // NaN when the pack's value is not a number
};

struct PackTerms {
  std::vector<std::string> unsupported;
  std::vector<std::string> sign;
  std::vector<std::string> refine;
  std::vector<ContextPhrase> context;
  std::vector<std::pair<std::string, std::string>> kind_tags;  // (kind, tag) in the object's order
  std::vector<std::string> role_default_tags;
  std::vector<ImpliedValue> implied;
};

PackTerms read_pack_terms(const json::Value& terms);

// Whether the phrase's words (its text word pieces) are a run of consecutive words of the list.
bool phrase_occurs(std::span<const std::string> words, std::span<const std::string> phrase);

}  // namespace ob::ask
