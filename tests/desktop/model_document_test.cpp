// The model document reader: the record rules, what a fault does to the document, lookups.

#include "bridge/model_document.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "bridge/model_index.h"
#include "bridge/model_table.h"
#include "embedded/model_document_json.h"
#include "json/writer.h"

namespace {

using ob::desktop::CapData;
using ob::desktop::ModelDocument;
using ob::desktop::ReadFault;

// A document whose `caps` member is the given JSON text.
std::string document_with_caps(const std::string& caps) {
  // The given text goes in verbatim and unchecked, so a test can pass broken JSON and the reader
  // meets it in the place of `caps`. With "{}" the document holds no capabilities but is otherwise
  // complete.
  return R"({"id": "control_systems", "display": "Control Systems", "topics": [{"name": "T", "caps": []}],
             "caps": )" +
         caps + "}";
}

// Wraps one record's JSON under the key ctrl_x, so a test writes only the record: {"name": "X"}
// becomes {"ctrl_x": {"name": "X"}} inside the document.
std::string document_with_cap(const std::string& cap) {
  return document_with_caps(R"({"ctrl_x": )" + cap + "}");
}

// Reads a text the test expects to be valid. A fault is reported with its position and an empty
// document is returned, because a gtest ASSERT cannot leave a function that returns a value. The
// calling test therefore goes on after the failure, and its lookups in the empty document find
// nothing.
ModelDocument read_ok(const std::string& text) {
  auto read = ob::desktop::read_model_document(text);
  if (const ReadFault* fault = std::get_if<ReadFault>(&read)) {
    ADD_FAILURE() << "refused: " << ob::desktop::describe(*fault);
    return {};
  }
  return std::get<ModelDocument>(read);
}

// The raw string needs the ~ in its delimiter: the text "(leading 1)" ends with a parenthesis and
// a quote, which would close a plain R"( literal there.
const char* const kPade = R"~({
  "name": "Pade approximation of a time delay",
  "kind": "procedure",
  "purpose": "The (n, n) Pade approximation of e^{-theta s}.",
  "eq": [["e", 0], ["-θ s", 1], [" ≈ (∑", 0], ["k", 2]],
  "conditions": ["theta > 0", "1 <= n <= 6"],
  "outputs": [{"symbol": "num", "meaning": "numerator coefficients", "unit": ""},
              {"symbol": "den", "meaning": "denominator coefficients (leading 1)"}],
  "question": "Pade approximation: theta = 2, n = 1",
  "math": ["g", [["^", ["i", "e"], ["g", [["o", "−"], ["i", "θ"], ["i", "s"]]]], ["o", "≈"]]],
  "cond_math": [["g", [["i", "θ"], ["o", ">"], ["n", "0"]]], ["g", [["n", "1"], ["o", "≤"], ["i", "n"]]]],
  "example": {"theta": ["2", ""], "n": ["1", ""]}
})~";

// Besides the members that are present, this covers what absent ones become: the missing `dist`
// and the second output's missing `unit` read as empty strings, the missing `explain` as an empty
// map, and the missing `target` as no value.
TEST(ModelDocumentReader, ReadsACapabilityRecordMemberByMember) {
  ModelDocument document = read_ok(document_with_caps(std::string(R"({"ctrl_pade": )") + kPade + "}"));
  EXPECT_EQ(document.id, "control_systems");
  EXPECT_EQ(document.display, "Control Systems");
  EXPECT_EQ(document.dist, "");
  EXPECT_TRUE(document.explain.empty());
  const CapData* pade = document.find_cap("ctrl_pade");
  ASSERT_NE(pade, nullptr);
  EXPECT_EQ(pade->name, "Pade approximation of a time delay");
  EXPECT_EQ(pade->kind, "procedure");
  ASSERT_EQ(pade->eq.size(), 4u);
  EXPECT_EQ(pade->eq[1].text, "-θ s");
  EXPECT_EQ(pade->eq[1].style, 1);
  EXPECT_EQ(pade->eq[3].style, 2);
  EXPECT_EQ(pade->conditions, (std::vector<std::string>{"theta > 0", "1 <= n <= 6"}));
  ASSERT_EQ(pade->cond_math.size(), 2u);
  ASSERT_TRUE(pade->cond_math[0].has_value());
  // Writing the tree back out compares its nesting, order and text in one go. The writer puts in
  // no spaces, so the expected text has none although the source has them.
  EXPECT_EQ(ob::json::write(*pade->cond_math[0]), R"(["g",[["i","θ"],["o",">"],["n","0"]]])");
  ASSERT_EQ(pade->outputs.size(), 2u);
  EXPECT_EQ(pade->outputs[1].symbol, "den");
  EXPECT_EQ(pade->outputs[1].meaning, "denominator coefficients (leading 1)");
  EXPECT_EQ(pade->outputs[1].unit, "");
  EXPECT_EQ(pade->question, "Pade approximation: theta = 2, n = 1");
  ASSERT_TRUE(pade->math.has_value());
  EXPECT_EQ(pade->math->items()[0].as_string(), "g");
  EXPECT_FALSE(pade->target.has_value());
  ASSERT_EQ(pade->example.size(), 2u);
  EXPECT_EQ(pade->example.at("theta").value, "2");
  EXPECT_EQ(pade->example.at("n").unit, "");
}

// No folding of case and no trimming: a key that differs only in capitals or by a trailing space
// is not found. Explanations are looked up apart from capabilities, so a key with a capability
// record can still have no explanation.
TEST(ModelDocumentReader, LooksUpCapabilitiesByTheExactKey) {
  ModelDocument document = read_ok(document_with_caps(std::string(R"({"ctrl_pade": )") + kPade + "}"));
  EXPECT_NE(document.find_cap("ctrl_pade"), nullptr);
  EXPECT_EQ(document.find_cap("CTRL_PADE"), nullptr);
  EXPECT_EQ(document.find_cap("ctrl_pade "), nullptr);
  EXPECT_EQ(document.find_explain("ctrl_pade"), nullptr);
}

TEST(ModelDocumentReader, AcceptsWhatTheRulesAllow) {
  // A style of 7, null for `target` and `math`, a null condition tree, undeclared members of any
  // shape, and a record written as an array holding only its name.
  ModelDocument document = read_ok(document_with_caps(R"({
    "ctrl_a": {"name": "A", "eq": [["x", 7]], "target": null, "math": null, "extra": {"deep": [1, {"x": null}]},
               "conditions": ["c1", "c2", "c3"], "cond_math": [["g", []]]},
    "ctrl_b": ["B"],
    "ctrl_c": {"name": "C", "cond_math": [null, ["g", []]], "target": "x", "kind": "procedure"}
  })"));
  const CapData* a = document.find_cap("ctrl_a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->eq[0].style, 7);
  EXPECT_FALSE(a->target.has_value());
  EXPECT_FALSE(a->math.has_value());
  EXPECT_EQ(a->conditions.size(), 3u);
  // The list is not padded to the length of `conditions`, so code that pairs the two by position
  // must check the length of `cond_math` first.
  EXPECT_EQ(a->cond_math.size(), 1u);  // conditions 2 and 3 have no tree
  // An array record is read by position: its first element is the name, and the members after its
  // end take their defaults.
  const CapData* b = document.find_cap("ctrl_b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name, "B");
  EXPECT_TRUE(b->eq.empty());
  EXPECT_TRUE(b->example.empty());
  const CapData* c = document.find_cap("ctrl_c");
  ASSERT_NE(c, nullptr);
  // A null tree keeps its place as an empty entry, so the trees after it still stand at the
  // positions of their own conditions.
  EXPECT_FALSE(c->cond_math[0].has_value());
  EXPECT_TRUE(c->cond_math[1].has_value());
  EXPECT_EQ(c->target, "x");
}

// Keys of a map, such as capability keys and example symbols, may repeat, and the last one wins.
// This differs from the declared members of a record or of the document, where a repeat refuses
// the whole document (the "duplicate field" cases below).
TEST(ModelDocumentReader, ARepeatedMapKeyKeepsTheLaterValue) {
  ModelDocument document = read_ok(document_with_caps(
      R"({"ctrl_a": {"name": "first", "example": {"x": ["1", ""], "x": ["2", "s"]}}, "ctrl_a": {"name": "second"}})"));
  ASSERT_NE(document.find_cap("ctrl_a"), nullptr);
  EXPECT_EQ(document.find_cap("ctrl_a")->name, "second");
  // A second document is needed for the repeated example symbol: in the first one the record that
  // holds it is itself replaced by the later ctrl_a. The later pair replaces both value and unit,
  // giving 2 and s.
  ModelDocument examples =
      read_ok(document_with_cap(R"({"name": "A", "example": {"x": ["1", ""], "x": ["2", "s"]}})"));
  EXPECT_EQ(examples.find_cap("ctrl_x")->example.at("x").value, "2");
  EXPECT_EQ(examples.find_cap("ctrl_x")->example.at("x").unit, "s");
}

// One refused text and the fault it must give. `text` owns its characters because many rows build
// it at run time, while the other two members point at string literals.
struct MalformedDocument {
  const char* what;
  std::string text;
  const char* fault;  // the start of the fault's message
};

class MalformedModelDocument : public testing::TestWithParam<MalformedDocument> {};

// Runs once for each row of the table below and checks both ways in: read_model_document reports
// the fault, and load_model turns the same text into an empty document.
TEST_P(MalformedModelDocument, IsRefusedWithItsFaultAndLoadsAsTheEmptyDocument) {
  const MalformedDocument& c = GetParam();
  auto read = ob::desktop::read_model_document(c.text);
  // This must be an ASSERT: the std::get below throws if the text was accepted.
  ASSERT_TRUE(std::holds_alternative<ReadFault>(read)) << c.what;
  EXPECT_TRUE(std::get<ReadFault>(read).message.starts_with(c.fault))
      << c.what << ": " << ob::desktop::describe(std::get<ReadFault>(read));

  ModelDocument loaded = ob::desktop::load_model(c.text);
  EXPECT_TRUE(loaded.caps.empty()) << c.what;
  EXPECT_TRUE(loaded.explain.empty()) << c.what;
  // The id shows that nothing read before the fault is kept. In the "trailing text" row `caps` is
  // empty anyway, and only the id, already read as control_systems, would betray a half-read
  // document.
  EXPECT_EQ(loaded.id, "") << c.what;
}

// Each row is meant to break one rule, so the expected message shows which rule refused it.
// Several rows mark the edge of something accepted above: null is allowed for `math` and `target`
// but not for a list, a map or the name; an array record may hold 1 element, but 0 leaves out the
// name and 12 is one more than the 11 members; the document itself may not be an array. A style of
// 1.0 is refused although it is a whole number. The 200 brackets are all closed, so only their
// depth is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedModelDocument,
    testing::Values(
        MalformedDocument{"capability without a name", document_with_cap(R"({"purpose": "p"})"),
                          "missing field `name`"},
        MalformedDocument{"no caps", R"({"id": "control_systems", "display": "D"})", "missing field `caps`"},
        MalformedDocument{"no id", R"({"display": "D", "caps": {}})", "missing field `id`"},
        MalformedDocument{"trailing comma", document_with_caps(R"({"ctrl_x": {"name": "X"},})"),
                          "Missing a name"},
        MalformedDocument{"trailing text", document_with_caps("{}") + " x", "trailing characters"},
        MalformedDocument{"style 256", document_with_cap(R"({"name": "X", "eq": [["a", 256]]})"),
                          "invalid value: integer `256`, expected an integer from 0 to 255"},
        MalformedDocument{"style -1", document_with_cap(R"({"name": "X", "eq": [["a", -1]]})"),
                          "invalid value: integer `-1`"},
        MalformedDocument{"style 1.0", document_with_cap(R"({"name": "X", "eq": [["a", 1.0]]})"),
                          "invalid type: floating point `1.0`, expected an integer from 0 to 255"},
        MalformedDocument{"style as text", document_with_cap(R"({"name": "X", "eq": [["a", "1"]]})"),
                          "invalid type: string \"1\""},
        MalformedDocument{"run of one element", document_with_cap(R"({"name": "X", "eq": [["a"]]})"),
                          "invalid length 1, expected a tuple of size 2"},
        MalformedDocument{"run of three elements", document_with_cap(R"({"name": "X", "eq": [["a", 0, 0]]})"),
                          "invalid length 3, expected a tuple of size 2"},
        MalformedDocument{"example pair of one",
                          document_with_cap(R"({"name": "X", "example": {"x": ["1"]}})"),
                          "invalid length 1, expected a tuple of size 2"},
        MalformedDocument{"example value as number",
                          document_with_cap(R"({"name": "X", "example": {"x": [1, ""]}})"),
                          "invalid type: integer `1`, expected a string"},
        MalformedDocument{"cond_math null", document_with_cap(R"({"name": "X", "cond_math": null})"),
                          "invalid type: null, expected a sequence"},
        MalformedDocument{"outputs null", document_with_cap(R"({"name": "X", "outputs": null})"),
                          "invalid type: null, expected a sequence"},
        MalformedDocument{"example null", document_with_cap(R"({"name": "X", "example": null})"),
                          "invalid type: null, expected a map"},
        MalformedDocument{"name null", document_with_cap(R"({"name": null})"),
                          "invalid type: null, expected a string"},
        MalformedDocument{"member twice", document_with_cap(R"({"name": "X", "name": "Y"})"),
                          "duplicate field `name`"},
        MalformedDocument{"document member twice", R"({"id": "a", "id": "b", "display": "D", "caps": {}})",
                          "duplicate field `id`"},
        MalformedDocument{"empty array record", document_with_cap("[]"),
                          "invalid length 0, expected struct CapData with 11 elements"},
        MalformedDocument{"array record too long",
                          document_with_cap(R"(["X", "", "", [], null, [], [], [], "", null, {}, 1])"),
                          "invalid length 12, expected struct CapData with 11 elements"},
        MalformedDocument{"record as text", document_with_cap(R"("X")"),
                          "invalid type: string \"X\", expected struct CapData"},
        MalformedDocument{"document as array", R"(["control_systems", "D", {}])",
                          "invalid type: sequence, expected struct ModelDocument"},
        MalformedDocument{"tree nested too deeply",
                          document_with_cap(R"({"name": "X", "math": )" + std::string(200, '[') +
                                            std::string(200, ']') + "}"),
                          "nested too deeply"},
        MalformedDocument{
            "explain template as number",
            R"({"id": "a", "display": "D", "caps": {}, "explain": {"ctrl_x": {"standard": 1}}})",
            "invalid type: integer `1`, expected a string"}));

TEST(ModelDocumentReader, AFaultNamesItsLineAndColumn) {
  auto read =
      ob::desktop::read_model_document("{\"id\": \"a\",\n \"display\": \"θθ\", \"caps\": {\"k\": {}}}");
  ASSERT_TRUE(std::holds_alternative<ReadFault>(read));
  EXPECT_EQ(ob::desktop::describe(std::get<ReadFault>(read)), "missing field `name` at line 2 column 35");
}

// Null and absent read alike, as no value. The array form is positional here too: the second
// element of ctrl_y becomes `short_`.
TEST(ModelDocumentReader, ExplainMembersAreNoneWhenAbsentOrNull) {
  ModelDocument document = read_ok(
      R"({"id": "a", "display": "D", "caps": {}, "explain": {"ctrl_x": {"standard": null}, "ctrl_y": ["s", "t"]}})");
  ASSERT_NE(document.find_explain("ctrl_x"), nullptr);
  EXPECT_FALSE(document.find_explain("ctrl_x")->standard.has_value());
  EXPECT_FALSE(document.find_explain("ctrl_x")->short_.has_value());
  EXPECT_EQ(document.find_explain("ctrl_y")->short_, "t");
}

// Checks the embedded document itself, so a change to its text or to the index can fail here
// without any change to the reader. The message after the ASSERT is evaluated only on failure,
// when the variant does hold a fault.
TEST(BuiltInModelDocument, ReadsWithoutFaultAndAgreesWithTheIndex) {
  auto read = ob::desktop::read_model_document(model_document_json());
  ASSERT_TRUE(std::holds_alternative<ModelDocument>(read))
      << ob::desktop::describe(std::get<ReadFault>(read));
  const ModelDocument& document = std::get<ModelDocument>(read);
  EXPECT_EQ(document.id, "control_systems");
  EXPECT_EQ(document.dist, "control-systems-ombrix");
  EXPECT_EQ(document.display, "Control Systems");
  EXPECT_EQ(document.version, "1.0.0");
  EXPECT_TRUE(document.explain.empty());

  // Every capability of the document is in the index under the same title.
  const ob::desktop::IndexModel* own =
      ob::desktop::find_index_model(ob::desktop::model_index(), "control_systems");
  ASSERT_NE(own, nullptr);
  std::size_t listed = 0;
  for (const auto& topic : own->topics) {
    for (const auto& cap : topic.caps) {
      ++listed;
      // The walk goes from the index to the document: an index entry without a record is passed
      // over, and each pair found must agree on the title.
      if (const CapData* data = document.find_cap(cap.key)) {
        EXPECT_EQ(data->name, cap.title) << cap.key;
        EXPECT_EQ(data->kind, "procedure") << cap.key;
      }
    }
  }
  // The fixed count also keeps the loop from passing without having visited anything. It has to
  // change whenever the index gains or loses a capability of this model.
  EXPECT_EQ(listed, 97u);
  EXPECT_LE(document.caps.size(), listed);
  // Addresses are compared, not contents: both lookups must hand out the same object. An unknown
  // id gives null.
  EXPECT_EQ(&ob::desktop::model_document(0), ob::desktop::document_of("control_systems"));
  EXPECT_EQ(ob::desktop::document_of("other"), nullptr);
}

}  // namespace
