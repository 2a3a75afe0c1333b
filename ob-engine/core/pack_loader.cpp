/*
 * Builds a Pack from a JSON document by walking it top down, with one small reader for each kind
 * of record. Descriptive fields are lenient: a missing or mistyped one becomes an empty or default
 * value. Structural ones, such as kinds, relations, symbols, forms and expression trees, return a
 * Failure that OB_TRY passes up, so the first fault ends the load and no partial pack gets out.
 * Records are copied out of the parsed document, except for the raw terms and forms, which are
 * moved out last.
 */
#include <embedded/engine_pack_json.h>

#include <charconv>
#include <cmath>

#include "base/decimal_number.h"
#include "core/pack.h"
#include "json/reader.h"
#include "runtime/text_forms.h"
#include "text/unicode_text.h"

namespace ob::core {
namespace {

// A missing key yields a reference to one shared static value, so callers can test the type
// directly without a null check. A found member is a reference into `object` and lives only as
// long as it does.
const json::Value& member(const json::Value& object, std::string_view key) {
  static const json::Value absent;
  const json::Value* found = object.find(key);
  return found != nullptr ? *found : absent;
}

// A missing key and a value that is not a string both read as empty text, so callers cannot tell
// them apart.
std::string text_of(const json::Value& object, std::string_view key) {
  const json::Value& value = member(object, key);
  return value.is_string() ? value.as_string() : std::string();
}

// Elements that are not strings are dropped, so the result can be shorter than the array: ["a", 3,
// "b"] gives two texts.
std::vector<std::string> texts_of(const json::Value& object, std::string_view key) {
  std::vector<std::string> texts;
  const json::Value& value = member(object, key);
  if (!value.is_array()) return texts;
  for (const json::Value& item : value.items())
    if (item.is_string()) texts.push_back(item.as_string());
  return texts;
}

// `absent` is also the answer for a value of another type, so a 1 or "true" does not count as
// true.
bool flag_of(const json::Value& object, std::string_view key, bool absent) {
  const json::Value& value = member(object, key);
  return value.is_bool() ? value.as_bool() : absent;
}

// Returns a reference to the document's array or to a static empty one, never a temporary, so a
// range-for can loop over the result directly.
const json::Array& array_or_empty(const json::Value& value) {
  static const json::Array empty;
  return value.is_array() ? value.items() : empty;
}

// Exponents fill the slots in document order; a list shorter than the dimension leaves the
// remaining slots value-initialized.
OrError<Dimension> read_dimension(const json::Value& kind, const std::string& name) {
  Dimension dim{};
  std::size_t next = 0;
  for (const json::Value& item : array_or_empty(member(kind, "dim"))) {
    if (!item.is_string()) continue;
    // Checked before parsing, so strings beyond the last slot are ignored and cannot fail the
    // load.
    if (next == dim.size()) break;
    const std::optional<DimExponent> exponent = parse_rational(item.as_string());
    if (!exponent) return Failure{"bad dimension of " + name};
    dim[next++] = *exponent;
  }
  return dim;
}

OrError<std::unordered_map<std::string, KindSpec>> read_kinds(const json::Value& kinds) {
  if (!kinds.is_object()) return Failure{"no kinds"};
  std::unordered_map<std::string, KindSpec> map;
  for (const auto& [name, kind] : kinds.members()) {
    OB_TRY(Dimension dim, read_dimension(kind, name));
    // The member name is both the map key and the spec's name; a later member of the same name
    // would replace the earlier one.
    map.insert_or_assign(name,
                         KindSpec{name, text_of(kind, "unit"), dim, flag_of(kind, "difference", false)});
  }
  return map;
}

// A tree reader's refusal fails the load with its message.
template <class T>
OrError<T> loaded(tree::TreeOr<T> read) {
  if (!read.ok()) return Failure{std::move(read).error()};
  return std::move(read).value();
}

OrError<ExprTree> read_tree(const json::Value& node) {
  return loaded(tree::expr_from_json(node));
}

OrError<std::vector<ExprTree>> read_trees(const json::Array& nodes) {
  return loaded(tree::expr_list_from_json(nodes));
}

// A missing member is not caught here: the tree reader is handed the absent value and decides.
OrError<ExprTree> read_tree(const json::Value& object, std::string_view key) {
  return read_tree(member(object, key));
}

// Stricter than texts_of: the list must be present, though it may be empty.
OrError<std::vector<ExprTree>> read_tree_list(const json::Value& object, std::string_view key) {
  const json::Value& value = member(object, key);
  if (!value.is_array()) return Failure{"expected a list"};
  return read_trees(value.items());
}

std::optional<BoundValue> read_bound(const json::Value& value) {
  if (!value.is_number()) return std::nullopt;
  // Integers are tried first so that a bound of 5 keeps the exact text "5" for messages instead of
  // going through the float form.
  if (std::optional<std::int64_t> i = value.to_int64())
    return BoundValue{static_cast<double>(*i), std::to_string(*i)};
  const std::optional<double> x = value.to_double();
  // A number that has no finite double sets no bound at all.
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return BoundValue{*x, rt::float_repr(*x)};
}

// Reads the number's source text, not a converted double, so large counts keep every digit. The
// whole text must be plain digits that fit 64 bits: "12" gives 12, while "-1", "1e3" and "3.5"
// give no count, and the length then has no declared limit.
std::optional<std::uint64_t> read_count(const json::Value& value) {
  if (!value.is_number()) return std::nullopt;
  const std::string& text = value.number_text();
  std::uint64_t count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return count;
}

// Cannot fail: each faulty field falls back by itself, and an input is required unless the
// document says false.
InputSpec read_input(const json::Value& input) {
  InputSpec spec;
  spec.symbol = text_of(input, "symbol");
  spec.kind = text_of(input, "kind");
  spec.meaning = text_of(input, "meaning");
  spec.required = flag_of(input, "required", true);
  spec.type = text_of(input, "type");
  spec.choices = texts_of(input, "choices");
  spec.min = read_bound(member(input, "min"));
  spec.max = read_bound(member(input, "max"));
  spec.min_length = read_count(member(input, "min_length"));
  spec.max_length = read_count(member(input, "max_length"));
  return spec;
}

OrError<OutputSpec> read_output(const json::Value& output) {
  OutputSpec spec;
  const json::Value& expr = member(output, "expr");
  // An output without an expression is valid and leaves `expr` unset; one that is present must
  // parse or the load fails.
  if (!expr.is_null()) {
    OB_TRY(ExprTree tree, read_tree(expr));
    spec.expr = std::move(tree);
  }
  spec.symbol = text_of(output, "symbol");
  spec.kind = text_of(output, "kind");
  spec.meaning = text_of(output, "meaning");
  return spec;
}

OrError<ConditionSpec> read_condition(const json::Value& condition) {
  std::string text = text_of(condition, "text");
  OB_TRY(ExprTree diff, read_tree(condition, "diff"));
  // The operator is taken as written, without a check against known ones; a missing one loads as
  // empty text.
  return ConditionSpec{std::move(text), std::move(diff), text_of(condition, "op")};
}

OrError<EquationSpec> read_equation(const json::Value& equation) {
  OB_TRY(ExprTree lhs, read_tree(equation, "lhs"));
  OB_TRY(ExprTree rhs, read_tree(equation, "rhs"));
  return EquationSpec{std::move(lhs), std::move(rhs)};
}

// Each element of an array member through `read`, in order; the first failure ends it.
template <class Record>
OrError<std::vector<Record>> read_each(const json::Value& object, std::string_view key,
                                       OrError<Record> (*read)(const json::Value&)) {
  std::vector<Record> records;
  // A missing member, or one that is not an array, gives an empty list rather than a failure.
  for (const json::Value& element : array_or_empty(member(object, key))) {
    OB_TRY(Record record, read(element));
    records.push_back(std::move(record));
  }
  return records;
}

OrError<ProcedureSpec> read_procedure(const json::Value& object) {
  ProcedureSpec spec;
  // Inputs have a plain loop because read_input returns a bare record, not the OrError that
  // read_each expects.
  for (const json::Value& input : array_or_empty(member(object, "inputs")))
    spec.inputs.push_back(read_input(input));
  OB_TRY(spec.outputs, read_each(object, "outputs", read_output));
  OB_TRY(spec.conditions, read_each(object, "conditions", read_condition));
  OB_TRY(spec.equations, read_each(object, "equations", read_equation));
  spec.key = text_of(object, "key");
  spec.name = text_of(object, "name");
  spec.method = text_of(object, "method");
  spec.primary = text_of(object, "primary");
  spec.assumptions = texts_of(object, "assumptions");
  spec.structured_example = text_of(object, "structured_example");
  spec.native = flag_of(object, "native", false);
  spec.topic = text_of(object, "topic");
  spec.keywords = texts_of(object, "keywords");
  spec.templates = texts_of(object, "templates");
  spec.questions = texts_of(object, "questions");
  return spec;
}

// Takes a JSON number or a decimal written as text, so " 0.5 " reads as 0.5 after trimming. The
// relation key serves only the message for any other type, such as "k: bad default" for the key
// "k".
OrError<double> read_default_number(const json::Value& value, const std::string& relation_key) {
  if (value.is_number()) {
    const std::optional<double> x = value.to_double();
    return x && std::isfinite(*x) ? *x : 0.0;
  }
  if (!value.is_string()) return Failure{relation_key + ": bad default"};
  const std::string_view text = text::trim_white_space(value.as_string());
  if (text.empty()) return Failure{"cannot parse float from empty string"};
  const std::optional<double> x = base::read_decimal(text);
  if (!x) return Failure{"invalid float literal"};
  return *x;
}

OrError<std::optional<SymbolDefault>> read_symbol_default(const json::Value& symbol,
                                                          const std::string& relation_key) {
  const json::Value& object = member(symbol, "default");
  // Having no default is a success that holds an empty optional, which keeps it distinct from a
  // default that failed to read.
  if (!object.is_object()) return std::optional<SymbolDefault>();
  SymbolDefault spec;
  OB_TRY(spec.value, read_default_number(member(object, "value"), relation_key));
  spec.unit = text_of(object, "unit");
  // Left unset unless the document has a string, so an empty assumption text still differs from
  // none.
  if (const json::Value& assumption = member(object, "assumption"); assumption.is_string())
    spec.assumption = assumption.as_string();
  spec.unless = texts_of(object, "unless");
  return std::optional<SymbolDefault>(std::move(spec));
}

// The fallback replaces an empty string in the document as well as a missing one.
std::string text_or(const json::Value& object, std::string_view key, std::string_view when_empty) {
  std::string text = text_of(object, key);
  return text.empty() ? std::string(when_empty) : text;
}

OrError<std::vector<SymbolSpec>> read_symbols(const json::Value& relation, const std::string& relation_key) {
  const json::Value& symbols = member(relation, "symbols");
  if (!symbols.is_object()) return Failure{"no symbols"};
  std::vector<SymbolSpec> specs;
  // `order` decides both the sequence and the selection: a symbol it does not list is left out,
  // and a listed name without an entry fails the load. A missing `order` gives no symbols and no
  // failure.
  for (const std::string& name : texts_of(relation, "order")) {
    const json::Value* symbol = symbols.find(name);
    if (symbol == nullptr) return Failure{"no entry found for key"};
    SymbolSpec spec;
    spec.name = name;
    OB_TRY(spec.default_value, read_symbol_default(*symbol, relation_key));
    spec.role = text_or(*symbol, "role", "plain");
    spec.sign = text_or(*symbol, "sign", "any");
    spec.kind = text_of(*symbol, "kind");
    spec.desc = text_of(*symbol, "desc");
    specs.push_back(std::move(spec));
  }
  return specs;
}

// `alt` and `variants` are optional and are passed over when they have the wrong type. `form`,
// `terms` and `bounded_terms` go through the strict readers, so a form with no terms must still
// write an empty list.
OrError<FormSpec> read_form(const json::Value& object) {
  std::optional<ExprTree> alt;
  if (const json::Value& node = member(object, "alt"); node.is_object()) {
    OB_TRY(ExprTree tree, read_tree(node));
    alt = std::move(tree);
  }
  const json::Value& variant_nodes = member(object, "variants");
  OB_TRY(std::vector<ExprTree> variants,
         read_trees(variant_nodes.is_array() ? variant_nodes.items() : json::Array()));
  OB_TRY(ExprTree form, read_tree(object, "form"));
  OB_TRY(std::vector<ExprTree> terms, read_tree_list(object, "terms"));
  OB_TRY(std::vector<ExprTree> bounded_terms, read_tree_list(object, "bounded_terms"));
  return FormSpec{std::move(alt), std::move(variants), std::move(form), std::move(terms),
                  std::move(bounded_terms)};
}

// Maps each symbol to its forms in document order. A symbol with an empty list keeps its key, so
// finding the key does not prove that there is a form to use.
OrError<std::unordered_map<std::string, std::vector<FormSpec>>> read_forms(const json::Value& relation) {
  const json::Value& forms = member(relation, "forms");
  if (!forms.is_object()) return Failure{"no forms"};
  std::unordered_map<std::string, std::vector<FormSpec>> map;
  for (const auto& [symbol, list] : forms.members()) {
    if (!list.is_array()) return Failure{"bad forms"};
    std::vector<FormSpec> specs;
    for (const json::Value& element : list.items()) {
      OB_TRY(FormSpec spec, read_form(element));
      specs.push_back(std::move(spec));
    }
    map.insert_or_assign(symbol, std::move(specs));
  }
  return map;
}

OrError<RelationSpec> read_relation(const json::Value& object) {
  RelationSpec spec;
  // The key is read straight from the object because spec.key is not filled yet and a bad default
  // needs it for its message.
  OB_TRY(spec.symbols, read_symbols(object, text_of(object, "key")));
  OB_TRY(spec.forms, read_forms(object));
  spec.key = text_of(object, "key");
  spec.name = text_of(object, "name");
  spec.equation = text_of(object, "equation");
  spec.lhs = text_of(object, "lhs");
  spec.assumptions = texts_of(object, "assumptions");
  spec.requirements = texts_of(object, "requires");
  spec.excludes = texts_of(object, "excludes");
  spec.dimensions_consistent = flag_of(object, "dimensions_consistent", false);
  OB_TRY(spec.residual_terms, read_tree_list(object, "residual_terms"));
  OB_TRY(spec.residual_bounded, read_tree_list(object, "residual_bounded"));
  spec.family = text_of(object, "family");
  spec.examples = texts_of(object, "examples");
  return spec;
}

// Labels never fail the load. An entry counts only as an array of exactly two elements, kind then
// role, and any other is skipped; an element that is not text becomes an empty string.
std::unordered_map<std::string, LabelSpec> read_labels(const json::Value& labels) {
  std::unordered_map<std::string, LabelSpec> map;
  if (!labels.is_object()) return map;
  auto text = [](const json::Value& v) { return v.is_string() ? v.as_string() : std::string(); };
  for (const auto& [phrase, label] : labels.members()) {
    if (!label.is_array() || label.items().size() != 2) continue;
    map.insert_or_assign(phrase, LabelSpec{text(label.items()[0]), text(label.items()[1])});
  }
  return map;
}

}  // namespace

// Kinds and relations must be present, while procedures and labels may be missing. Kind names used
// by symbols, inputs and outputs are not checked against `kinds` here, so a lookup by such a name
// can still find nothing.
OrError<Pack> load_pack_from_text(std::string_view document) {
  json::ParseError error;
  std::optional<json::Value> parsed = json::read(document, &error);
  if (!parsed) return Failure{json::describe(error)};
  // Not const, because the end of the function moves parts out of the tree.
  json::Value& root = *parsed;

  Pack pack;
  OB_TRY(pack.kinds, read_kinds(member(root, "kinds")));
  const json::Value& relations = member(root, "relations");
  if (!relations.is_array()) return Failure{"no relations"};
  for (const json::Value& relation : relations.items()) {
    OB_TRY(RelationSpec spec, read_relation(relation));
    pack.relations.push_back(std::move(spec));
  }
  for (const json::Value& procedure : array_or_empty(member(root, "procedures"))) {
    OB_TRY(ProcedureSpec spec, read_procedure(procedure));
    pack.procedures.push_back(std::move(spec));
  }
  pack.labels = read_labels(member(root, "labels"));
  pack.model = text_of(root, "model");
  pack.distribution = text_of(root, "distribution");
  pack.version = text_of(root, "version");
  // The stored JSON is moved out of the parsed document, which is dropped next.
  if (json::Value* terms = root.find("terms")) pack.terms = std::move(*terms);
  // `forms` is taken only when it is an array and otherwise stays empty, whereas `terms` above is
  // taken whatever its type, so its readers must check it.
  if (json::Value* forms = root.find("forms"); forms != nullptr && forms->is_array())
    pack.forms = std::move(forms->items());
  return pack;
}

// Nothing is cached: each call parses the built-in document again and returns a separate Pack that
// the caller owns.
OrError<Pack> load_pack() {
  return load_pack_from_text(engine_pack_json());
}

}  // namespace ob::core
