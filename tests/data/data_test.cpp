// The built-in engine pack as assembled from data/: the counts and cross-references that the
// engine, the dispatcher and the desktop rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/unit_text.h"
#include "core/units.h"
#include "embedded/engine_pack_json.h"
#include "embedded/model_document_json.h"
#include "embedded/model_index_json.h"
#include "json/json_value.h"
#include "json/reader.h"
#include "json/writer.h"
#include "typeset/math_tree.h"

namespace {

using ob::json::Value;

// Gives both sides of a comparison a printable form, such as "-1/2", so a mismatch can be read in
// the test output. An exponent that failed to parse becomes "unreadable", which no real exponent
// can equal.
std::string exponent_text(std::optional<ob::core::DimExponent> exponent) {
  if (!exponent) return "unreadable";
  return std::to_string(exponent->num) + "/" + std::to_string(exponent->den);
}

// A parse error is recorded with its position but does not stop the test. The caller then gets an
// empty object, so later lookups have something to work on and report their own mismatches.
Value parse_document(std::string_view text) {
  ob::json::ParseError error;
  std::optional<Value> value = ob::json::read(text, &error);
  EXPECT_TRUE(value.has_value()) << error.message << " at " << error.line << ":" << error.column;
  return value.value_or(Value::object());
}

// Gives the tests read access to one shared, parsed pack. Lookups return references instead of
// optionals, with a null value or an empty text standing in for what is absent, so that they can
// be nested in a single expression.
class EnginePack : public testing::Test {
 protected:
  // The text is parsed on the first call and kept until the program ends. References and pointers
  // into the pack therefore stay valid across helpers and tests, which `procedure` and the
  // `form_of` map depend on.
  static const Value& pack() {
    static const Value parsed = parse_document(engine_pack_json());
    return parsed;
  }
  // An absent member and one written as null give the same result. A test that must tell them
  // apart calls `find` itself, as the `cond_math` tests do. The static null value lets the
  // function return a reference in both cases.
  static const Value& member(const Value& object, std::string_view name) {
    static const Value absent;
    const Value* found = object.find(name);
    return found != nullptr ? *found : absent;
  }
  static const ob::json::Array& procedures() { return member(pack(), "procedures").items(); }
  // Returns the empty text for an absent member and also for one that is not a string. A
  // comparison of two such texts cannot show that the member exists; where that matters, test for
  // emptiness as well.
  static const std::string& text(const Value& object, std::string_view name) {
    static const std::string empty;
    const Value& found = member(object, name);
    return found.is_string() ? found.as_string() : empty;
  }
};

TEST_F(EnginePack, TopLevelHoldsTheModelHeaderAndNoRelations) {
  std::vector<std::string> keys;
  for (const auto& [name, value] : pack().members()) keys.push_back(name);
  // The vectors are compared in order, so a new, missing or moved top-level member fails here.
  EXPECT_EQ(keys, (std::vector<std::string>{"distribution", "forms", "kinds", "labels", "model", "procedures",
                                            "relations", "skipped", "terms", "version"}));
  EXPECT_EQ(text(pack(), "model"), "control_systems");
  EXPECT_EQ(text(pack(), "distribution"), "control-systems-ombrix");
  EXPECT_EQ(text(pack(), "version"), "1.0.0");
  // An absent member would read as null, which differs from an empty array, so both lists must be
  // present as well as empty.
  EXPECT_EQ(member(pack(), "relations"), Value::array());
  EXPECT_EQ(member(pack(), "skipped"), Value::array());
  EXPECT_TRUE(member(pack(), "forms").is_array());
  EXPECT_TRUE(member(pack(), "terms").is_object());
}

TEST_F(EnginePack, HasNinetySevenNativeProceduresSortedByKey) {
  ASSERT_EQ(procedures().size(), 97u);
  // Starts empty, which sorts before any key, so the first procedure passes. From then on the
  // strict comparison rules out both wrong order and duplicates.
  std::string previous;
  std::map<std::size_t, int> keys_by_length;
  for (const Value& procedure : procedures()) {
    const std::string& key = text(procedure, "key");
    EXPECT_TRUE(key.starts_with("ctrl_")) << key;
    EXPECT_LT(previous, key) << "keys must be unique and in ascending byte order";
    EXPECT_EQ(member(procedure, "native"), Value::boolean(true)) << key;
    ++keys_by_length[key.size()];
    previous = key;
  }
  // The dispatcher matches a key within the group of keys of its length.
  EXPECT_EQ(keys_by_length.begin()->first, 8u);
  // The map is sorted by length, so its first entry holds the shortest keys and its last entry the
  // longest.
  EXPECT_EQ(keys_by_length.rbegin()->first, 30u);
  // `contains` is used because indexing the map with 10 would insert that length.
  EXPECT_FALSE(keys_by_length.contains(10));
  // Compares the entries by their count, not their length. On a tie `max_element` returns the
  // first entry, so 18 is the shortest length that reaches the highest count, which is 12.
  EXPECT_EQ(std::ranges::max_element(keys_by_length, {}, &std::pair<const std::size_t, int>::second)->first,
            18u);
  EXPECT_EQ(keys_by_length[18], 12);
}

TEST_F(EnginePack, DeclaresEveryInputByType) {
  std::map<std::string, int> inputs_by_type;
  int optional_inputs = 0;
  std::set<std::string> procedures_with_optional_inputs;
  for (const Value& procedure : procedures()) {
    for (const Value& input : member(procedure, "inputs").items()) {
      const std::string& type = text(input, "type");
      ++inputs_by_type[type];
      EXPECT_EQ(text(input, "kind"), "number") << text(procedure, "key") << " " << text(input, "symbol");
      // Only an explicit false makes an input optional; an input without the member counts as
      // required.
      if (member(input, "required") == Value::boolean(false)) {
        ++optional_inputs;
        procedures_with_optional_inputs.insert(text(procedure, "key"));
      }
      if (type == "choice") {
        EXPECT_FALSE(member(input, "choices").items().empty());
      }
      if (type == "vector") {
        std::optional<std::int64_t> shortest = member(input, "min_length").to_int64();
        std::optional<std::int64_t> longest = member(input, "max_length").to_int64();
        // Both limits must be readable integers before they are dereferenced on the next line. A
        // failure ends the test here, so the totals below are not compared.
        ASSERT_TRUE(shortest && longest) << text(procedure, "key") << " " << text(input, "symbol");
        EXPECT_LE(*shortest, *longest);
      }
    }
  }
  // Comparing the whole map also catches a type name that is not listed. The counts add up to 151
  // + 99 + 25 + 6 + 3 = 284 inputs.
  EXPECT_EQ(inputs_by_type,
            (std::map<std::string, int>{
                {"number", 151}, {"vector", 99}, {"matrix", 25}, {"choice", 6}, {"integer", 3}}));
  EXPECT_EQ(optional_inputs, 22);
  // With 22 optional inputs in 19 procedures, at least one procedure has more than one.
  EXPECT_EQ(procedures_with_optional_inputs.size(), 19u);
}

TEST_F(EnginePack, NamesEachInputAndOutputOncePerCapability) {
  int outputs = 0;
  for (const Value& procedure : procedures()) {
    for (std::string_view list : {"inputs", "outputs"}) {
      // The set is new for each list, so a symbol may be both an input and an output of one
      // procedure but may not occur twice within either list.
      std::set<std::string> symbols;
      for (const Value& record : member(procedure, list).items()) {
        EXPECT_FALSE(text(record, "symbol").empty()) << text(procedure, "key");
        EXPECT_TRUE(symbols.insert(text(record, "symbol")).second)
            << text(procedure, "key") << " repeats " << text(record, "symbol");
      }
    }
    EXPECT_FALSE(member(procedure, "outputs").items().empty()) << text(procedure, "key");
    for (const Value& output : member(procedure, "outputs").items()) {
      // Passes when `expr` is absent or null.
      EXPECT_EQ(member(output, "expr"), Value()) << "native procedures compute no output from an expression";
    }
    outputs += static_cast<int>(member(procedure, "outputs").items().size());
  }
  EXPECT_EQ(outputs, 282);
}

TEST_F(EnginePack, GroupsTheCapabilitiesIntoSixteenTopics) {
  std::set<std::string> topics;
  for (const Value& procedure : procedures()) {
    const std::string& topic = text(procedure, "topic");
    if (topic.empty()) continue;
    // Keeps the part before the first " / ". Without a separator `find` returns npos and `substr`
    // keeps the whole topic. Lower-casing then merges spellings that differ only in case, so
    // "Stability / X" and "stability" count as one area.
    std::string area = topic.substr(0, topic.find(" / "));
    // The parameter is an unsigned char because `tolower` is undefined for negative values other
    // than EOF, which a plain char can hold for bytes outside ASCII.
    std::ranges::transform(area, area.begin(), [](unsigned char c) { return std::tolower(c); });
    topics.insert(area);
  }
  EXPECT_EQ(topics.size(), 16u);
}

TEST_F(EnginePack, KindUnitsReadAsTheirDimensionsInSI) {
  const ob::json::Object& kinds = member(pack(), "kinds").members();
  EXPECT_EQ(kinds.size(), 51u);
  for (const auto& [name, kind] : kinds) {
    std::optional<ob::core::Unit> unit = ob::core::parse_unit(text(kind, "unit"));
    ASSERT_TRUE(unit.has_value()) << name << ": " << text(kind, "unit");
    // The comparison is exact: a kind written in "mm" would have scale 0.001 and fail, even though
    // its dimension is right.
    EXPECT_EQ(unit->scale, 1.0) << name << " must be written in its SI unit";
    EXPECT_EQ(unit->offset, 0.0) << name;
    const ob::json::Array& exponents = member(kind, "dim").items();
    // Must hold before the loop, which indexes the pack's exponents up to `kDimensionCount`.
    ASSERT_EQ(exponents.size(), static_cast<std::size_t>(ob::core::kDimensionCount)) << name;
    for (int i = 0; i < ob::core::kDimensionCount; ++i) {
      // The pack stores exponents as text. Both sides are compared as reduced fractions, so "2/4"
      // in the pack would match a parsed 1/2.
      EXPECT_EQ(exponent_text(ob::core::parse_rational(exponents[i].as_string())),
                exponent_text(unit->dims[i]))
          << name << " exponent " << i;
    }
    const bool difference = member(kind, "difference") == Value::boolean(true);
    EXPECT_EQ(difference, name == "temperature_difference") << name;
  }
  EXPECT_EQ(text(member(member(pack(), "kinds"), "time"), "unit"), "s");
  EXPECT_EQ(text(member(member(pack(), "kinds"), "angular_frequency"), "unit"), "rad/s");
}

// A declared kind is a value category or one of the pack's quantity kinds, wherever it appears.
TEST_F(EnginePack, EveryDeclaredKindExists) {
  const Value& kinds = member(pack(), "kinds");
  // The four categories have no unit or dimension of their own; other names must be found among
  // the pack's kinds. The lookups further down go to `kinds` directly, so a category is not
  // accepted there.
  auto known = [&](const std::string& kind) {
    static const std::set<std::string> categories = {"number", "integer", "boolean", "text"};
    return categories.contains(kind) || kinds.find(kind) != nullptr;
  };
  for (const Value& procedure : procedures()) {
    for (std::string_view list : {"inputs", "outputs"}) {
      for (const Value& record : member(procedure, list).items()) {
        if (member(record, "kind").is_null()) continue;  // not declared yet: the loader reads it as empty
        EXPECT_TRUE(known(text(record, "kind"))) << text(procedure, "key") << " " << text(record, "symbol");
      }
    }
  }
  for (const auto& [phrase, label] : member(pack(), "labels").members()) {
    // Stops before the first element is read if the label is not a pair. That first element is the
    // kind the phrase stands for.
    ASSERT_EQ(label.items().size(), 2u) << phrase;
    EXPECT_NE(kinds.find(label.items()[0].as_string()), nullptr) << phrase;
  }
  const Value& terms = member(pack(), "terms");
  for (const auto& [kind, tag] : member(terms, "kind_tags").members())
    EXPECT_NE(kinds.find(kind), nullptr) << kind;
  for (const Value& implied : member(terms, "implied").items()) {
    const Value* kind = kinds.find(text(implied, "kind"));
    ASSERT_NE(kind, nullptr) << text(implied, "phrase");
    std::optional<ob::core::Unit> unit = ob::core::parse_unit(text(implied, "unit"));
    ASSERT_TRUE(unit.has_value()) << text(implied, "phrase");
    std::optional<ob::core::Unit> kind_unit = ob::core::parse_unit(text(*kind, "unit"));
    ASSERT_TRUE(kind_unit.has_value()) << text(implied, "kind");
    // Only the dimensions must agree, not the scale: an implied "ms" would fit a kind whose unit
    // is "s".
    EXPECT_EQ(unit->dims, kind_unit->dims) << text(implied, "phrase");
  }
}

// The model document and the model index beside the pack: each capability's entry agrees with
// its pack record.
class ModelDocuments : public EnginePack {
 protected:
  // An object that maps a capability key to its entry; the tests walk it and look up the matching
  // pack record by key.
  static const Value& caps() { return member(document(), "caps"); }
  static const Value& document() {
    static const Value parsed = parse_document(model_document_json());
    return parsed;
  }
  // An array of models, each with topics whose `caps` hold arrays starting with the key and the
  // title.
  static const Value& index() {
    static const Value parsed = parse_document(model_index_json());
    return parsed;
  }
  // Searches the procedures in order and returns a pointer into the shared pack, or null for an
  // unknown key. The tests assert that it is not null before they use it.
  static const Value* procedure(const std::string& key) {
    for (const Value& procedure : procedures()) {
      if (text(procedure, "key") == key) return &procedure;
    }
    return nullptr;
  }
  static std::vector<std::string> symbols(const Value& records) {
    std::vector<std::string> found;
    for (const Value& record : records.items()) found.push_back(text(record, "symbol"));
    return found;
  }
};

TEST_F(ModelDocuments, NamesEqualPackNamesAndIndexTitles) {
  std::map<std::string, std::string> titles;
  for (const Value& model : index().items()) {
    for (const Value& topic : member(model, "topics").items()) {
      for (const Value& triple : member(topic, "caps").items())
        titles[triple.items()[0].as_string()] = triple.items()[1].as_string();
    }
  }
  for (const auto& [key, entry] : caps().members()) {
    const Value* record = procedure(key);
    ASSERT_NE(record, nullptr) << key << " is in the model document but not in the pack";
    EXPECT_EQ(text(entry, "name"), text(*record, "name")) << key;
    // Indexing adds an empty title for a key that the index lacks, so the omission shows up as a
    // mismatch with the entry's name.
    EXPECT_EQ(titles[key], text(entry, "name")) << key;
  }
}

TEST_F(ModelDocuments, WorkedExamplesGiveEveryRequiredInputAndNothingElse) {
  for (const auto& [key, entry] : caps().members()) {
    const Value* record = procedure(key);
    ASSERT_NE(record, nullptr) << key;
    // Filled while the required inputs are checked, then used the other way round: each symbol in
    // the example must be in it. Optional inputs may thus be left out of an example, but
    // undeclared ones may not be added.
    std::set<std::string> declared;
    for (const Value& input : member(*record, "inputs").items()) {
      declared.insert(text(input, "symbol"));
      if (member(input, "required") != Value::boolean(false)) {
        EXPECT_NE(member(entry, "example").find(text(input, "symbol")), nullptr)
            << key << " leaves out " << text(input, "symbol");
      }
    }
    for (const auto& [symbol, pair] : member(entry, "example").members())
      EXPECT_TRUE(declared.contains(symbol)) << key << " gives " << symbol;
    const ob::json::Array& templates = member(*record, "templates").items();
    // The whole question must equal a template, character for character.
    EXPECT_NE(std::ranges::find(templates, member(entry, "question")), templates.end())
        << key << ": the question is one of the documented templates";
  }
}

TEST_F(ModelDocuments, OutputsFollowThePackOrderWithTheUnitsOfTheirKinds) {
  const Value& kinds = member(pack(), "kinds");
  for (const auto& [key, entry] : caps().members()) {
    const Value* record = procedure(key);
    ASSERT_NE(record, nullptr) << key;
    // Compares the symbols as sequences, so an output that is missing, added or out of order is
    // reported here. The loop below can then match by symbol and skip the others.
    EXPECT_EQ(symbols(member(entry, "outputs")), symbols(member(*record, "outputs"))) << key;
    for (const Value& output : member(*record, "outputs").items()) {
      const std::string& kind = text(output, "kind");
      // The plain category "number" has no entry among the kinds and so must be shown without a
      // unit. Other kinds take the unit text from the pack, which the document has to repeat
      // literally.
      const std::string unit = kind == "number" ? "" : text(member(kinds, kind), "unit");
      for (const Value& shown : member(entry, "outputs").items()) {
        if (text(shown, "symbol") != text(output, "symbol")) continue;
        EXPECT_EQ(text(shown, "unit"), unit) << key << " " << text(output, "symbol");
        EXPECT_EQ(text(shown, "meaning"), text(output, "meaning")) << key << " " << text(output, "symbol");
      }
    }
  }
}

TEST_F(ModelDocuments, EveryFormulaTreeIsWellFormed) {
  for (const auto& [key, entry] : caps().members()) {
    // `validate_math` returns its complaint as an optional, so an empty result means that the tree
    // is well formed.
    EXPECT_EQ(ob::typeset::validate_math(member(entry, "math")), std::nullopt) << key;
    const Value& trees = member(entry, "cond_math");
    if (trees.is_null()) continue;
    // The trees run parallel to the conditions. A null entry holds the place of a condition shown
    // as text, which is why it counts towards the length but is skipped in the loop.
    EXPECT_EQ(trees.items().size(), member(entry, "conditions").items().size()) << key;
    for (const Value& tree : trees.items()) {
      if (tree.is_null()) continue;
      EXPECT_EQ(ob::typeset::validate_math(tree), std::nullopt) << key;
    }
  }
}

// The conditions and their trees in numbers: where a capability has `cond_math` it runs parallel
// to its conditions, each entry a row or null.
TEST_F(ModelDocuments, ConditionTreesAddUpToTheDocumentedTotals) {
  int conditions = 0, without_conditions = 0, with_trees = 0, entries = 0, trees = 0, nulls = 0;
  int without_trees = 0, conditions_without_trees = 0;
  for (const auto& [key, entry] : caps().members()) {
    const std::size_t count = member(entry, "conditions").items().size();
    conditions += static_cast<int>(count);
    if (count == 0) ++without_conditions;
    // Uses `find` to see whether the member exists. With `member`, a `cond_math` written as null
    // would look the same as none at all.
    const Value* cond_math = entry.find("cond_math");
    if (cond_math == nullptr) {
      ++without_trees;
      conditions_without_trees += static_cast<int>(count);
      continue;
    }
    ++with_trees;
    EXPECT_EQ(cond_math->items().size(), count) << key;
    for (const Value& tree : cond_math->items()) {
      ++entries;
      if (tree.is_null()) {
        ++nulls;
        continue;
      }
      ++trees;
      // The order of the tests matters: the first element is read only once the tree is known to
      // be a non-empty array. The tag "g" marks a row.
      EXPECT_TRUE(tree.is_array() && !tree.items().empty() && tree.items()[0] == Value::string("g"))
          << key << ": a condition tree is a row";
    }
  }
  // The totals depend on each other and have to be changed together: 93 trees + 22 nulls = 115
  // entries, and 115 entries + 52 conditions without trees = 167 conditions. Likewise 56
  // capabilities with trees and 41 without make 97, the number of procedures in the pack.
  EXPECT_EQ(conditions, 167);
  EXPECT_EQ(without_conditions, 4);
  EXPECT_EQ(with_trees, 56);
  EXPECT_EQ(entries, 115);
  EXPECT_EQ(trees, 93);
  EXPECT_EQ(nulls, 22);
  EXPECT_EQ(without_trees, 41);
  EXPECT_EQ(conditions_without_trees, 52);
}

// Which conditions are typeset, capability by capability: "T" a tree, "-" the text.
TEST_F(ModelDocuments, FormulaConditionsAreTypesetAndWordedOnesShownAsText) {
  // One character per condition, in document order. The pattern "-T-" stands for three conditions
  // of which only the middle one has a tree.
  const std::map<std::string, std::string> typeset = {
      {"ctrl_pade", "TT"},
      {"ctrl_bode_point", "-T-"},
      {"ctrl_first_order_freq", "TTT"},
      {"ctrl_tustin", "-T"},
      {"ctrl_forward_euler", "-T"},
      {"ctrl_backward_euler", "-T"},
      {"ctrl_c2d_zoh", "-T"},
      {"ctrl_c2d_foh", "-T"},
      {"ctrl_discrete_step", "-T"},
      {"ctrl_discrete_pid", "TT"},
      {"ctrl_cohen_coon", "T"},
      {"ctrl_pi_pole_placement", "TT"},
      {"ctrl_pid_parallel_to_standard", "TTT"},
      {"ctrl_tf_evaluate", "-"},
      {"ctrl_initial_value_theorem", "-"},
  };
  for (const auto& [key, expected] : typeset) {
    const Value& entry = member(caps(), key);
    const Value& cond_math = member(entry, "cond_math");
    std::string shown;
    for (std::size_t i = 0; i < member(entry, "conditions").items().size(); ++i) {
      // Without a `cond_math` array, or past its end, the condition counts as text. The checks run
      // in this order so that the index is used only when it is in range.
      const bool tree =
          cond_math.is_array() && i < cond_math.items().size() && !cond_math.items()[i].is_null();
      shown += tree ? 'T' : '-';
    }
    EXPECT_EQ(shown, expected) << key;
    if (expected.find('T') == std::string::npos) {
      // When no condition is typeset the member must be left out entirely; an array of nulls would
      // give the same pattern but is not accepted.
      EXPECT_EQ(entry.find("cond_math"), nullptr) << key;
    }
  }
}

// The model document's topic list agrees with the model index, and the capabilities stand at the
// places the pages are known by (their titles' order within the topic).
TEST_F(ModelDocuments, TopicsListTheirCapabilitiesAtTheirKnownPlaces) {
  std::map<std::string, std::vector<std::string>> keys_of;
  // Only the first model is read below, so a second one in the index has to stop the test.
  ASSERT_EQ(index().items().size(), 1u);
  for (const Value& topic : member(index().items()[0], "topics").items()) {
    std::vector<std::string>& keys = keys_of[text(topic, "name")];
    for (const Value& triple : member(topic, "caps").items()) keys.push_back(triple.items()[0].as_string());
  }
  for (const Value& topic : member(document(), "topics").items()) {
    std::vector<std::string> keys;
    for (const Value& key : member(topic, "caps").items()) keys.push_back(key.as_string());
    // Order counts as well as content. A topic that the index does not know gets an empty list
    // from the map, so it fails as soon as the document lists a capability under it.
    EXPECT_EQ(keys, keys_of[text(topic, "name")]) << text(topic, "name");
  }
  // Pins a capability to its place in a topic. Places count from 1, so the lookup subtracts 1, and
  // a 0 would wrap around to a huge index.
  struct Position {
    const char* topic;
    const char* key;
    std::size_t place;  // from 1
  };
  // Not all places are pinned: Stability has nine capabilities, but its seventh is not named here.
  // The sizes checked at the end cover additions and removals in that topic.
  const Position positions[] = {
      {"Compensators", "ctrl_lag_design", 1},
      {"Stability", "ctrl_lyapunov", 1},
      {"Stability", "ctrl_discrete_lyapunov", 2},
      {"Stability", "ctrl_stability_margins", 3},
      {"Stability", "ctrl_jury_test", 4},
      {"Stability", "ctrl_nyquist", 5},
      {"Stability", "ctrl_sensitivity_peak", 6},
      {"Stability", "ctrl_stable_gain_range", 8},
      {"Stability", "ctrl_routh_hurwitz", 9},
      {"Frequency response", "ctrl_bandwidth", 1},
      {"Frequency response", "ctrl_bandwidth_second", 2},
      {"Frequency response", "ctrl_bode_point", 3},
      {"Frequency response", "ctrl_first_order_freq", 4},
      {"Frequency response", "ctrl_second_order_freq", 5},
      {"Frequency response", "ctrl_hinf_norm", 6},
      {"Frequency response", "ctrl_h2_norm", 7},
      {"Frequency response", "ctrl_resonant_peak", 8},
      {"Root locus", "ctrl_arrival_angle", 1},
      {"Root locus", "ctrl_departure_angle", 2},
  };
  for (const Position& position : positions) {
    const std::vector<std::string>& keys = keys_of[position.topic];
    // Keeps the index below within the list, also when the topic name is unknown and the list is
    // empty.
    ASSERT_GE(keys.size(), position.place) << position.topic;
    EXPECT_EQ(keys[position.place - 1], position.key) << position.topic << " #" << position.place;
  }
  EXPECT_EQ(keys_of["Stability"].size(), 9u);
  EXPECT_EQ(keys_of["Frequency response"].size(), 8u);
}

// A documented form names its own capability and only its declared inputs, and each check
// question gives the same inputs.
TEST_F(EnginePack, SolvedFormsGiveDeclaredInputs) {
  for (const Value& form : member(pack(), "forms").items()) {
    if (text(form, "outcome") != "SOLVED") {
      // A form that is not solved must not name a capability, so there is no record to compare its
      // inputs with and the rest of the loop is skipped.
      EXPECT_EQ(member(form, "key"), Value()) << text(form, "q");
      continue;
    }
    const std::string& key = text(form, "key");
    const Value* record = nullptr;
    for (const Value& procedure : procedures()) {
      // The loop runs on after a match, which does no harm because the keys are unique.
      if (text(procedure, "key") == key) record = &procedure;
    }
    ASSERT_NE(record, nullptr) << text(form, "q");
    std::set<std::string> declared;
    for (const Value& input : member(*record, "inputs").items()) declared.insert(text(input, "symbol"));
    // Holds only the symbols, not their values. The check questions must give the same set; how
    // their values differ is tested separately below.
    std::set<std::string> given;
    for (const auto& [symbol, value] : member(form, "inputs").members()) {
      EXPECT_TRUE(declared.contains(symbol)) << text(form, "q") << " gives " << symbol;
      given.insert(symbol);
    }
    for (const Value& check : member(form, "checks").items()) {
      std::set<std::string> check_given;
      for (const auto& [symbol, value] : member(check, "inputs").members()) check_given.insert(symbol);
      EXPECT_EQ(check_given, given) << text(check, "q");
    }
  }
}

// Each question of a procedure is documented by one form, its templates by solved forms of its
// own key; a check question changes the value of exactly one input.
TEST_F(EnginePack, QuestionsAreDocumentedFormsWhoseChecksChangeOneInput) {
  // Maps a question's text to its form. The pointers refer to the shared pack, which outlives the
  // map.
  std::map<std::string, const Value*> form_of;
  for (const Value& form : member(pack(), "forms").items()) {
    // `emplace` does not replace an existing entry and reports false, which is how a question
    // documented twice is found.
    EXPECT_TRUE(form_of.emplace(text(form, "q"), &form).second) << "documented twice: " << text(form, "q");
    if (text(form, "outcome") != "SOLVED") continue;
    for (const Value& check : member(form, "checks").items()) {
      int changed = 0;
      for (const auto& [symbol, value] : member(check, "inputs").members()) {
        // A symbol that the form does not give reads as null there and counts as changed. Symbols
        // that the check leaves out are not seen by this loop; the comparison of the symbol sets
        // in the test above catches them.
        if (member(member(form, "inputs"), symbol) != value) ++changed;
      }
      EXPECT_EQ(changed, 1) << text(check, "q");
      EXPECT_NE(text(check, "q"), text(form, "q"));
    }
  }
  for (const Value& procedure : procedures()) {
    if (!member(procedure, "questions").is_array()) continue;  // a record not written out yet
    const std::string& key = text(procedure, "key");
    const ob::json::Array& questions = member(procedure, "questions").items();
    for (const Value& question : questions) {
      EXPECT_TRUE(form_of.contains(question.as_string())) << key << ": " << question.as_string();
    }
    for (const Value& question : member(procedure, "templates").items()) {
      // Templates are a subset of the procedure's own questions, matched by their full text.
      EXPECT_NE(std::ranges::find(questions, question), questions.end())
          << key << ": " << question.as_string();
      const auto found = form_of.find(question.as_string());
      // A template without a form has already been reported, since it is either a question that
      // failed the loop above or no question at all. Skipping it avoids dereferencing the end
      // iterator.
      if (found == form_of.end()) continue;
      EXPECT_EQ(text(*found->second, "outcome"), "SOLVED") << question.as_string();
      // Being documented is not enough: the form must lead to this very procedure, not to another
      // one that answers a similar question.
      EXPECT_EQ(text(*found->second, "key"), key) << question.as_string();
    }
  }
}

}  // namespace
