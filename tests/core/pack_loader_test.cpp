/*
 * Pins down how a pack's JSON text becomes a Pack, and which texts are refused with which message.
 * Small documents are assembled as strings and go through load_pack_from_text by way of two
 * helpers, one for texts that must load and one for texts that must fail. The cases separate two
 * outcomes: a member of the wrong type that is dropped or replaced by a default, and one that
 * stops the whole load. The last test loads the built-in pack through load_pack instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/pack.h"

namespace ob::core {
namespace {

// A minimal pack document with `extra` members added at the top level.
std::string document(const std::string& extra = "", const std::string& kinds = R"("kinds": {})",
                     const std::string& relations = R"("relations": [])") {
  // An empty `relations` or `extra` adds neither text nor comma, so the JSON stays well formed;
  // passing "" for `relations` is how a test leaves that member out.
  std::string text = "{" + kinds;
  if (!relations.empty()) text += ", " + relations;
  if (!extra.empty()) text += ", " + extra;
  return text + "}";
}

std::string load_failure(const std::string& text) {
  // A text that loads by mistake gives "(loaded)", so the caller's comparison fails as well and
  // prints which expectation was wrong.
  OrError<Pack> pack = load_pack_from_text(text);
  EXPECT_FALSE(pack.ok());
  return pack.ok() ? "(loaded)" : pack.error().message;
}

Pack loaded(const std::string& text) {
  // EXPECT_TRUE evaluates the streamed message on failure alone, so error() is not reached for a
  // loaded pack. After a failure the test carries on with an empty Pack, which is why callers that
  // index into it assert the size first.
  OrError<Pack> pack = load_pack_from_text(text);
  EXPECT_TRUE(pack.ok()) << pack.error().message;
  return pack.ok() ? std::move(pack).value() : Pack();
}

TEST(PackLoader, TopLevelStructure) {
  const Pack pack = loaded(document(R"("model": "m", "version": "1", "distribution": 3, "terms": {"a": 1})"));
  EXPECT_EQ(pack.model, "m");
  EXPECT_EQ(pack.version, "1");
  // The number 3 is not a string, so the field stays empty and the load goes on.
  EXPECT_EQ(pack.distribution, "");
  EXPECT_TRUE(pack.procedures.empty());
  EXPECT_TRUE(pack.terms.is_object());
  EXPECT_EQ(pack.dispatch, nullptr);
  EXPECT_EQ(load_failure(document("", R"("kinds": {})", "")), "no relations");
  EXPECT_EQ(load_failure(R"({"relations": []})"), "no kinds");
  // A list under "kinds" counts as no kinds at all, with the same message as a missing member.
  EXPECT_EQ(load_failure(R"({"kinds": [], "relations": []})"), "no kinds");
  // Columns count from 1: the text has five characters, so the missing bracket is reported at
  // column 6, just past the end.
  EXPECT_EQ(load_failure("[1, 2"), "Missing a comma or ']' after an array element. (line 1, column 6)");
}

TEST(PackLoader, KindDimensions) {
  const Pack pack = loaded(document("", R"("kinds": {
      "length": {"dim": ["0", "1"], "unit": "m"},
      "long": {"dim": ["1", "0", "0", "0", "0", "0", "0", "2", "9"]},
      "half": {"dim": ["1/2", 3, "0"], "unit": "kg^0.5", "difference": true}})"));
  // Exponents are held as numerator and denominator: "1" gives {1, 1} and "1/2" gives {1, 2}. A
  // list shorter than kDimensionCount is filled up with {0, 1}, as the loop over the remaining
  // places checks.
  const Dimension length = find_kind(pack, "length")->dim;
  EXPECT_EQ(length[0], (DimExponent{0, 1}));
  EXPECT_EQ(length[1], (DimExponent{1, 1}));
  for (int i = 2; i < kDimensionCount; ++i) EXPECT_EQ(length[i], (DimExponent{0, 1}));
  EXPECT_EQ(find_kind(pack, "length")->unit, "m");
  EXPECT_EQ(find_kind(pack, "long")->dim[7], (DimExponent{2, 1}));
  const KindSpec* half = find_kind(pack, "half");
  EXPECT_EQ(half->dim[0], (DimExponent{1, 2}));
  EXPECT_EQ(half->dim[1], (DimExponent{0, 1}));  // the number 3 is skipped, not read
  EXPECT_TRUE(half->difference);
  EXPECT_FALSE(find_kind(pack, "length")->difference);
  // Unlike the number 3 above, a string that is no fraction fails the load, and the message names
  // the kind.
  EXPECT_EQ(load_failure(document("", R"("kinds": {"speed": {"dim": ["0", "one"]}})")),
            "bad dimension of speed");
}

TEST(PackLoader, ProcedureRecords) {
  const Pack pack = loaded(document(R"("procedures": [
      {"key": "k", "name": "N", "native": true, "assumptions": ["a", 1, "b"],
       "inputs": [{"symbol": "x", "min": 0, "max": 0.5, "min_length": 2.0, "max_length": 10, "choices": ["P", 2]},
                  {"symbol": "y", "required": false, "min": 1e400, "max": "3", "min_length": -1}],
       "outputs": [{"symbol": "y", "expr": null}, {"symbol": "z", "expr": {"n": 1}}]},
      {"key": "k", "name": "second"}, 7])"));
  // The bare 7 still takes a place in the list, hence three records; the indexing below relies on
  // this size.
  ASSERT_EQ(pack.procedures.size(), 3u);
  const ProcedureSpec& first = pack.procedures[0];
  EXPECT_TRUE(first.native);
  EXPECT_EQ(first.assumptions, (std::vector<std::string>{"a", "b"}));
  const InputSpec& x = first.inputs[0];
  EXPECT_TRUE(x.required);
  EXPECT_EQ(x.min->value, 0.0);
  // A limit keeps the text it was written with beside its value.
  EXPECT_EQ(x.min->text, "0");
  EXPECT_EQ(x.max->text, "0.5");
  // A length has to be written as a non-negative integer: 2.0 here and -1 on the second input
  // leave no limit, while 10 is kept.
  EXPECT_FALSE(x.min_length.has_value());
  EXPECT_EQ(x.max_length, 10u);
  EXPECT_EQ(x.choices, (std::vector<std::string>{"P"}));
  const InputSpec& y = first.inputs[1];
  EXPECT_FALSE(y.required);
  // 1e400 is beyond the double range and the "3" given for max is a string; each leaves its limit
  // unset without failing the load.
  EXPECT_FALSE(y.min.has_value());
  EXPECT_FALSE(y.max.has_value());
  EXPECT_FALSE(y.min_length.has_value());
  // A null expression means none was given, whereas the number 3 in the same place is refused in
  // the next test.
  EXPECT_FALSE(first.outputs[0].expr.has_value());
  EXPECT_TRUE(first.outputs[1].expr.has_value());
  EXPECT_EQ(find_procedure(pack.procedures, "k")->name, "N");  // the first of two with one key
  EXPECT_EQ(pack.procedures[2].key, "");                       // a non-object gives defaults
  EXPECT_EQ(find_procedure(pack.procedures, "K"), nullptr);
}

TEST(PackLoader, ExpressionTreesMustBeObjects) {
  const std::string node_message = "an expression node must be an object";
  EXPECT_EQ(load_failure(document(R"("procedures": [{"conditions": [{"text": "t", "op": ">"}]}])")),
            node_message);
  // The left side of this equation is a valid tree, so the failure comes from the list on the
  // right side.
  EXPECT_EQ(load_failure(document(R"("procedures": [{"outputs": [{"expr": 3}]}])")), node_message);
  EXPECT_EQ(load_failure(document(R"("procedures": [{"equations": [{"lhs": {"n": 1}, "rhs": []}]}])")),
            node_message);
}

// A relation that loads as it stands. RelationFailures edits it by exact substring, so a change to
// its spacing or spelling must be matched there.
const std::string kRelation =
    R"({"key": "r", "symbols": {"a": {"role": "", "default": {"value": " 2.5 "}}, "b": {}},
    "order": ["a", "b"], "forms": {"a": [{"form": {"n": 1}, "terms": [], "bounded_terms": [], "alt": 3}]},
    "residual_terms": [], "residual_bounded": [{"s": "a"}], "requires": ["x"]})";

TEST(PackLoader, Relations) {
  const Pack pack = loaded(document("", R"("kinds": {})", "\"relations\": [" + kRelation + "]"));
  ASSERT_EQ(pack.relations.size(), 1u);
  const RelationSpec& relation = pack.relations[0];
  ASSERT_EQ(relation.symbols.size(), 2u);
  // An empty role becomes "plain", and a sign left out, as for the second symbol, becomes "any".
  EXPECT_EQ(relation.symbols[0].role, "plain");
  EXPECT_EQ(relation.symbols[1].sign, "any");
  // The default was written as the string " 2.5 "; blanks around the number are dropped before it
  // is read.
  EXPECT_EQ(relation.symbols[0].default_value->value, 2.5);
  EXPECT_FALSE(relation.symbols[1].default_value.has_value());
  EXPECT_FALSE(relation.forms.at("a")[0].alt.has_value());
  EXPECT_EQ(relation.residual_bounded.size(), 1u);
  EXPECT_EQ(relation.requirements, std::vector<std::string>{"x"});
}

TEST(PackLoader, RelationFailures) {
  // Replaces the first occurrence of `from`, so that each case has a single defect. If `from` is
  // not found, std::string::replace throws std::out_of_range, and the test fails instead of
  // passing on an unchanged relation.
  auto relation_failure = [](std::string_view from, std::string_view to) {
    std::string relation = kRelation;
    relation.replace(relation.find(from), from.size(), to);
    return load_failure(document("", R"("kinds": {})", "\"relations\": [" + relation + "]"));
  };
  EXPECT_EQ(relation_failure(R"("value": " 2.5 ")", R"("value": "two")"), "invalid float literal");
  // Once its blanks are dropped this text is empty, which has a message of its own, apart from
  // that for "two".
  EXPECT_EQ(relation_failure(R"("value": " 2.5 ")", R"("value": " ")"),
            "cannot parse float from empty string");
  EXPECT_EQ(relation_failure(R"("value": " 2.5 ")", R"("value": true)"), "r: bad default");
  // Each name in "order" has to be a key of "symbols", and "c" is not.
  EXPECT_EQ(relation_failure(R"("order": ["a", "b"])", R"("order": ["a", "c"])"), "no entry found for key");
  EXPECT_EQ(relation_failure(R"("symbols")", R"("symbolz")"), "no symbols");
  EXPECT_EQ(relation_failure(R"("forms")", R"("formz")"), "no forms");
  EXPECT_EQ(relation_failure(R"("forms": {"a": [)", R"("forms": {"b": 3, "a": [)"), "bad forms");
  EXPECT_EQ(relation_failure(R"("bounded_terms": [])", R"("bounded_terms": {})"), "expected a list");
  EXPECT_EQ(relation_failure(R"("residual_terms": [])", R"("residual_terms": 1)"), "expected a list");
  EXPECT_EQ(relation_failure(R"("form": {"n": 1})", R"("form": [])"), "an expression node must be an object");
  // Trees are read with the tree reader's refusals, an object-valued alt included.
  EXPECT_EQ(relation_failure(R"("form": {"n": 1})", R"("form": {})"), "unknown expression node");
  // An alt of 3 is ignored, but an alt that is an object is read as a tree, so its unknown
  // constant fails the load.
  EXPECT_EQ(relation_failure(R"("alt": 3)", R"("alt": {"k": "tau"})"), "unknown constant tau");
  EXPECT_EQ(relation_failure(R"("residual_bounded": [{"s": "a"}])", R"("residual_bounded": [{"s": 1}])"),
            "bad symbol");
  EXPECT_EQ(load_failure(document(R"("procedures": [{"outputs": [{"expr": {"f": "sqrt", "a": []}}]}])")),
            "unsupported function sqrt");
}

TEST(PackLoader, Labels) {
  const Pack pack =
      loaded(document(R"("labels": {"rise time": ["time", "output"], "one": ["x"], "odd": ["time", 4]})"));
  // A label is a pair of kind and role. "one" has a single element and is dropped, leaving two;
  // "odd" keeps its kind and gets an empty role because 4 is not a string.
  EXPECT_EQ(pack.labels.size(), 2u);
  EXPECT_EQ(pack.labels.at("rise time").role, "output");
  EXPECT_EQ(pack.labels.at("odd").kind, "time");
  EXPECT_EQ(pack.labels.at("odd").role, "");
}

TEST(PackLoader, BuiltInPackLoads) {
  OrError<Pack> pack = load_pack();
  ASSERT_TRUE(pack.ok()) << pack.error().message;
  EXPECT_EQ(pack.value().model, "control_systems");
  // An exact count, to be updated whenever a procedure is added to or removed from the built-in
  // pack.
  EXPECT_EQ(pack.value().procedures.size(), 97u);
  EXPECT_TRUE(pack.value().relations.empty());
  for (const ProcedureSpec& procedure : pack.value().procedures)
    EXPECT_TRUE(procedure.native) << procedure.key;
}

}  // namespace
}  // namespace ob::core
