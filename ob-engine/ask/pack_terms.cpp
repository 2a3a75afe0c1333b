/*
 * Turns the loosely formed "terms" JSON object into a typed PackTerms, and tests whether a phrase
 * stands in a list of words. The small helpers check the form of a value before they read it, so
 * read_pack_terms never fails on a missing or misformed member but fills in an empty text, a
 * default or NaN. The fields are read independently, so a bad one leaves the others as they are.
 */
#include "ask/pack_terms.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace ob::ask {
namespace {

// Null stands for three cases alike: `terms` is no object, the member is absent, or it is no
// array. Callers test the pointer and leave their list empty.
const json::Value* array_member(const json::Value& terms, std::string_view name) {
  const json::Value* member = terms.is_object() ? terms.find(name) : nullptr;
  return member != nullptr && member->is_array() ? member : nullptr;
}

std::string text_member(const json::Value& entry, std::string_view name, std::string_view absent) {
  const json::Value* member = entry.is_object() ? entry.find(name) : nullptr;
  return member != nullptr && member->is_string() ? member->as_string() : std::string(absent);
}

std::string text_or_empty(const json::Value& value) {
  return value.is_string() ? value.as_string() : std::string();
}

// Elements that are not texts are skipped.
std::vector<std::string> text_list(const json::Value& terms, std::string_view name) {
  std::vector<std::string> texts;
  if (const json::Value* list = array_member(terms, name))
    for (const json::Value& element : list->items())
      if (element.is_string()) texts.push_back(element.as_string());
  return texts;
}

// A missing "value", one that is no number and one that to_double() cannot give all end as NaN, so
// a real 0 stays distinct from no value.
double number_or_nan(const json::Value& entry) {
  const json::Value* value = entry.is_object() ? entry.find("value") : nullptr;
  std::optional<double> x;
  if (value != nullptr && value->is_number()) x = value->to_double();
  return x.value_or(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

PackTerms read_pack_terms(const json::Value& terms) {
  PackTerms out;
  out.unsupported = text_list(terms, "unsupported");
  out.sign = text_list(terms, "sign");
  out.refine = text_list(terms, "refine");
  if (const json::Value* list = array_member(terms, "context"))
    for (const json::Value& entry : list->items())
      out.context.push_back(ContextPhrase{text_member(entry, "phrase", ""), text_member(entry, "tag", "")});
  if (const json::Value* kind_tags = terms.is_object() ? terms.find("kind_tags") : nullptr;
      kind_tags != nullptr && kind_tags->is_object())
    for (const auto& [kind, tag] : kind_tags->members()) out.kind_tags.emplace_back(kind, text_or_empty(tag));
  if (const json::Value* list = array_member(terms, "role_default_tags"))
    for (const json::Value& element : list->items()) out.role_default_tags.push_back(text_or_empty(element));
  // An entry without a role gets "plain", while its other absent texts become empty; the entry
  // itself is kept.
  if (const json::Value* list = array_member(terms, "implied"))
    for (const json::Value& entry : list->items())
      out.implied.push_back(ImpliedValue{text_member(entry, "phrase", ""), text_member(entry, "kind", ""),
                                         text_member(entry, "role", "plain"), text_member(entry, "unit", ""),
                                         number_or_nan(entry)});
  return out;
}

// std::search finds an empty phrase at the start of any list, so that case is refused first. The
// match is by whole words: "rise", "time" occurs in "the", "rise", "time" but not in "rise",
// "the", "time".
bool phrase_occurs(std::span<const std::string> words, std::span<const std::string> phrase) {
  if (phrase.empty() || phrase.size() > words.size()) return false;
  return std::search(words.begin(), words.end(), phrase.begin(), phrase.end()) != words.end();
}

}  // namespace ob::ask
