#pragma once
// A documented question form prepared for matching questions against it: the form's tokens,
// and for each input either the place where the question writes its value (and how it is
// written there) or the value the form fixes.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/pack.h"
#include "core/units.h"
#include "json/json_value.h"
#include "words/tokenizer.h"

namespace ob::forms {

// How a located value is written in the documented question.
struct SlotForm {
  enum class Kind { Plain, Percent, Quantity, WithUnit, ListEntry, List, ListText };
  Kind kind = Kind::Plain;
  bool integer = false;    // Plain, ListEntry: the documented value is written as an integer
  bool negated = false;    // Quantity: the question writes the value with the other sign
  bool bracketed = false;  // ListText: the documented text starts with "["
  std::size_t index = 0;   // ListEntry: the entry of the list
  std::string unit;        // Quantity (may be empty), WithUnit
  // Plain: the unit the input's meaning names ("in seconds"), which a question may write after
  // the value ("theta = 2 s") as the page shows it.
  std::optional<core::Unit> page_unit;
};

struct Located {
  std::size_t position;  // index into the template's tokens
  SlotForm form;
};

struct FormInput {
  std::string name;
  std::variant<Located, json::Value> binding;  // a located value, or the value the form fixes
};

struct FormTemplate {
  std::vector<words::Token> tokens;  // the documented question, trimmed as questions are
  std::vector<bool> unit_marks;      // the tokens spelling the unit after a located value
  std::string outcome;               // the documented outcome code
  std::string key;                   // empty unless the outcome is "SOLVED"
  std::vector<FormInput> inputs;
  std::optional<std::string> target;
};

// The template of one documented form of the pack, or nothing when the form yields none.
std::optional<FormTemplate> read_form_template(const core::Pack& pack, const json::Value& form);

}  // namespace ob::forms
