#pragma once
// The engine pack: a model's quantity kinds, formula relations, procedure records, phrase
// labels and question-reading data, loaded once from the document built into the program.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/native_dispatch.h"
#include "core/or_error.h"
#include "core/units.h"
#include "expr_tree/expr_tree.h"
#include "json/json_value.h"

namespace ob::core {

using tree::ExprTree;

struct KindSpec {
  std::string name;
  std::string unit;  // the kind's SI unit as written ("m/s^2", "rad/s", "1")
  Dimension dim{};
  bool difference = false;  // converts without the unit's offset (temperature differences)
};

// A numeric bound of an input and the text its messages show.
struct BoundValue {
  double value = 0.0;
  std::string text;
};

struct InputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  bool required = true;
  std::string type;
  std::vector<std::string> choices;
  std::optional<BoundValue> min;
  std::optional<BoundValue> max;
  std::optional<std::uint64_t> min_length;
  std::optional<std::uint64_t> max_length;
};

struct OutputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  std::optional<ExprTree> expr;
};

struct ConditionSpec {
  std::string text;
  ExprTree diff;
  std::string op;
};

struct EquationSpec {
  ExprTree lhs;
  ExprTree rhs;
};

struct ProcedureSpec {
  std::string key;
  std::string name;
  std::string method;
  std::string primary;
  std::string structured_example;
  std::string topic;
  bool native = false;
  std::vector<InputSpec> inputs;
  std::vector<OutputSpec> outputs;
  std::vector<ConditionSpec> conditions;
  std::vector<EquationSpec> equations;
  std::vector<std::string> assumptions;
  std::vector<std::string> keywords;
  std::vector<std::string> templates;
  std::vector<std::string> questions;
};

struct SymbolDefault {
  double value = 0.0;
  std::string unit;
  std::optional<std::string> assumption;
  std::vector<std::string> unless;
};

struct SymbolSpec {
  std::string name;
  std::string kind;
  std::string role;
  std::string sign;
  std::string desc;
  std::optional<SymbolDefault> default_value;
};

struct FormSpec {
  std::optional<ExprTree> alt;
  std::vector<ExprTree> variants;
  ExprTree form;
  std::vector<ExprTree> terms;
  std::vector<ExprTree> bounded_terms;
};

struct RelationSpec {
  std::string key;
  std::string name;
  std::string equation;
  std::string lhs;
  std::string family;
  std::vector<SymbolSpec> symbols;  // in the order of the relation's `order`
  std::unordered_map<std::string, std::vector<FormSpec>> forms;
  std::vector<std::string> assumptions;
  std::vector<std::string> requirements;  // `requires` in the document
  std::vector<std::string> excludes;
  std::vector<std::string> examples;
  bool dimensions_consistent = false;
  std::vector<ExprTree> residual_terms;
  std::vector<ExprTree> residual_bounded;
};

// A phrase's label: the kind it names and its role.
struct LabelSpec {
  std::string kind;
  std::string role;
};

struct Pack {
  std::string model;
  std::string distribution;
  std::string version;
  std::vector<RelationSpec> relations;
  std::vector<ProcedureSpec> procedures;
  json::Array forms;  // stored unparsed: the documented-form reader interprets them
  json::Value terms;  // stored unparsed: the search and the question reader interpret them
  std::unordered_map<std::string, KindSpec> kinds;
  std::unordered_map<std::string, LabelSpec> labels;
  // Empty after loading; the procedure library fills it before it publishes its model record.
  NativeDispatch dispatch = nullptr;
};

// Reads a pack document. A syntax error comes back as the JSON reader's message with its line
// and column; a structural fault as one of the loader's fixed texts.
OrError<Pack> load_pack_from_text(std::string_view document);
// The pack built into the program.
OrError<Pack> load_pack();

// The first record whose key equals `key` byte for byte, or null.
const ProcedureSpec* find_procedure(std::span<const ProcedureSpec> procedures, std::string_view key);
const KindSpec* find_kind(const Pack& pack, std::string_view name);
// A procedure's first declared input or output with that symbol, or null.
const InputSpec* find_input(const ProcedureSpec& procedure, std::string_view symbol);
const OutputSpec* find_output(const ProcedureSpec& procedure, std::string_view symbol);

}  // namespace ob::core
