// The compute bridge: the request written from a form, and the answer read back.

#include "bridge/compute_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/model_table.h"
#include "core/answer_cache.h"
#include "json/writer.h"

namespace compute_bridge_test {

using namespace ob::desktop;

// Builds one filled form input with a meaning derived from its symbol: "theta" gets "meaning of
// theta". The answer tests use that text to tell a meaning taken from the form apart from one
// taken from the model document.
InputField field(std::string symbol, std::string value, std::string kind_unit = "", std::string unit = "",
                 std::string type = "number") {
  InputField made;
  made.symbol = std::move(symbol);
  // Reads made.symbol, because the parameter was moved from two lines above.
  made.meaning = "meaning of " + made.symbol;
  made.value = std::move(value);
  made.kind_unit = std::move(kind_unit);
  made.unit = std::move(unit);
  made.type = std::move(type);
  return made;
}

// The form is initialised by member position, so a change in the order of CapabilityForm's members
// has to be followed here. No target is set; a test that needs one assigns it afterwards, and an
// untouched form writes "target":null.
CapabilityForm form_of(std::string key, std::vector<InputField> fields) {
  return CapabilityForm{std::move(key), std::move(fields), std::nullopt, std::nullopt, kOwnModelId, false};
}

TEST(ComputeRequest, WritesTheWorkedExampleOfAForm) {
  WrittenRequest request =
      write_request(form_of("ctrl_pade", {field("theta", "2"), field("n", "1", "", "", "integer")}));
  // The request carries every value as a string, while the explanation inputs below hold the same
  // values as JSON numbers with the unit beside them.
  EXPECT_EQ(request.text, R"({"key":"ctrl_pade","inputs":{"theta":"2","n":"1"},"target":null})");
  EXPECT_EQ(ob::json::write(request.explanation_inputs),
            R"({"theta":{"value":2,"unit":""},"n":{"value":1,"unit":""}})");
}

TEST(ComputeRequest, SendsTrimmedValuesWithUnitsOnlyWhereTheKindHasOne) {
  // One field per rule. a and f are blank after trimming and are left out. b loses a no-break
  // space, a tab and the spaces around its unit, giving "3 km". c has kind unit "1" and d has
  // none, so their "km" is dropped. e could have a unit but its text is blank, so the bare number
  // goes out.
  CapabilityForm form =
      form_of("ctrl_x", {field("a", "  "), field("b", "\u00a03\t", "m", " km "), field("c", "4", "1", "km"),
                         field("d", "5", "", "km"), field("e", "6", "s", "  "), field("f", "")});
  WrittenRequest request = write_request(form);
  EXPECT_EQ(request.text, R"({"key":"ctrl_x","inputs":{"b":"3 km","c":"4","d":"5","e":"6"},"target":null})");
  // The unit follows the same rule here as in the request, but stands apart from the value: only b
  // keeps "km", and the others get an empty unit rather than none.
  EXPECT_EQ(ob::json::write(request.explanation_inputs),
            R"({"b":{"value":3,"unit":"km"},"c":{"value":4,"unit":""},"d":{"value":5,"unit":""},)"
            R"("e":{"value":6,"unit":""}})");
}

TEST(ComputeRequest, LeavesTheTargetOutOfTheInputs) {
  // Both fields hold a value, so x is missing from the inputs because it is the target and not
  // because it is blank.
  CapabilityForm form = form_of("rel_x", {field("x", "1"), field("y", "2")});
  form.target = "x";
  EXPECT_EQ(write_request(form).text, R"({"key":"rel_x","inputs":{"y":"2"},"target":"x"})");
}

TEST(ComputeRequest, TypesExplanationValues) {
  struct Case {
    const char* text;
    const char* type;
    const char* json;
  };
  // The type decides only for some texts: "true" is a boolean under "boolean" and a string under
  // "number". Readable numbers lose a plus sign, leading zeros and trailing decimal zeros, though
  // "-0" keeps its sign. The 30-digit integer survives digit for digit, which a double could not
  // hold. Text that is no number, or overflows as 1e400 does, stays a quoted string.
  const Case cases[] = {
      {"true", "boolean", "true"},
      {"FaLsE", "boolean", "false"},
      {"true", "number", "\"true\""},
      {"007", "integer", "7"},
      {"+7", "number", "7"},
      {"-007", "number", "-7"},
      {"-0", "number", "-0"},
      {"000", "number", "0"},
      {"123456789012345678901234567890", "integer", "123456789012345678901234567890"},
      {"2.50", "number", "2.5"},
      {".5", "number", "0.5"},
      {"-.5", "number", "-0.5"},
      {"1e3", "number", "1000"},
      {"1e400", "number", "\"1e400\""},
      {"1.5e", "number", "\"1.5e\""},
      {"e5", "number", "\"e5\""},
      {"+-1", "number", "\"+-1\""},
      {"1, 2, 0", "vector", "\"1, 2, 0\""},
      {"negative", "choice", "\"negative\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ob::json::write(typed_input_value(c.text, c.type)), c.json) << c.text;
  }
}

// Each entry of "values" is symbol, value, unit. The six cover a list, a plain number, a boolean,
// a complex number, a list with a null in it and a number with trailing zeros. The 3 among the
// assumptions is there to be skipped.
const char* const kSolvedAnswer =
    R"({"outcome":"SOLVED","message":"ok","value":1.5,"unit":"1","values":[["num",[1.0,2.50],"1"],)"
    R"(["theta",2,"s"],["flag",true,""],["z",{"re":1.5,"im":-2},""],["gaps",[1,null],""],["n",7.250,""]],)"
    R"("assumptions":["linear",3,"causal"],"name":"Pade","equation":"e^-s"})";

TEST(ComputeAnswer, ReadsEveryOutputOfASolvedAnswer) {
  CapabilityForm form = form_of("ctrl_x", {field("theta", "2")});
  ModelDocument document;
  // theta is described both here and in the form, so the row for it shows which meaning wins; num
  // is described only here.
  document.caps["ctrl_x"].outputs = {{"num", "numerator coefficients", ""}, {"theta", "not this one", ""}};
  ComputeResult result = read_answer(kSolvedAnswer, form, &document, ob::json::Value::object());
  EXPECT_TRUE(result.solved);
  EXPECT_EQ(result.outcome, "SOLVED");
  EXPECT_EQ(result.message, "ok");
  EXPECT_EQ(result.heading, "Pade: e^-s");
  EXPECT_EQ(result.assumptions, (std::vector<std::string>{"linear", "causal"}));
  // The document has no explanation for this key, so none is made.
  EXPECT_FALSE(result.explanation.has_value());
  ASSERT_EQ(result.rows.size(), 6u);
  // Flattens a row to its five texts so that one comparison covers them all and a failure prints
  // the whole row.
  auto row = [&](std::size_t i) {
    return std::vector<std::string>{result.rows[i].symbol, result.rows[i].meaning, result.rows[i].value_text,
                                    result.rows[i].exact_text, result.rows[i].unit};
  };
  using Row = std::vector<std::string>;
  // The readable text shortens 2.50 to 2.5, while the exact text keeps the answer's own spelling.
  // The unit "1" is shown as empty.
  EXPECT_EQ(row(0), (Row{"num", "numerator coefficients", "[1, 2.5]", "[1.0,2.50]", ""}));
  EXPECT_EQ(row(1), (Row{"theta", "meaning of theta", "2", "2", "s"}));  // the form's meaning first
  EXPECT_EQ(row(2), (Row{"flag", "", "true", "true", ""}));
  EXPECT_EQ(row(3), (Row{"z", "", "1.5 - 2i", R"({"re":1.5,"im":-2})", ""}));
  // A list with a null in it is not reformatted: both texts stay as the answer wrote them.
  EXPECT_EQ(row(4), (Row{"gaps", "", "[1,null]", "[1,null]", ""}));
  EXPECT_EQ(row(5), (Row{"n", "", "7.25", "7.250", ""}));
}

TEST(ComputeAnswer, AnAnswerThatIsNotSolvedShowsOnlyItsOutcomeAndMessage) {
  CapabilityForm form = form_of("ctrl_x", {});
  // The refusal carries values, a name and assumptions on purpose, to show that they are ignored
  // unless the outcome is SOLVED.
  ComputeResult refused = read_answer(
      R"({"outcome":"INVALID_INPUT","message":"X: no.","values":[["a",1,""]],"name":"X","assumptions":["a"]})",
      form, nullptr, ob::json::Value::object());
  EXPECT_FALSE(refused.solved);
  EXPECT_EQ(refused.outcome, "INVALID_INPUT");
  EXPECT_EQ(refused.message, "X: no.");
  EXPECT_TRUE(refused.rows.empty());
  EXPECT_TRUE(refused.heading.empty());
  EXPECT_TRUE(refused.assumptions.empty());

  // Four ways to lack a usable outcome: no JSON, no such member, a member that is not a string,
  // and an array in place of the object.
  for (const char* unreadable : {"not json", "{}", R"({"outcome":5,"message":"m"})", "[]"}) {
    ComputeResult result = read_answer(unreadable, form, nullptr, ob::json::Value::object());
    EXPECT_EQ(result.outcome, "INTERNAL_ERROR") << unreadable;
    EXPECT_FALSE(result.solved) << unreadable;
  }
  // A readable message is kept even when the outcome beside it is replaced.
  EXPECT_EQ(read_answer(R"({"outcome":5,"message":"m"})", form, nullptr, ob::json::Value::object()).message,
            "m");
}

TEST(ComputeAnswer, WithoutValuesThePrimaryValueMakesOneRow) {
  CapabilityForm form = form_of("rel_x", {});
  // Joins symbol, exact text and unit with spaces, so an empty part shows as a leading or trailing
  // space. When there is not exactly one row it gives the row count instead of indexing.
  auto symbol_of = [&](const char* answer) {
    ComputeResult result = read_answer(answer, form, nullptr, ob::json::Value::object());
    return result.rows.size() == 1
               ? result.rows[0].symbol + " " + result.rows[0].exact_text + " " + result.rows[0].unit
               : std::string("rows: ") + std::to_string(result.rows.size());
  };
  EXPECT_EQ(symbol_of(R"({"outcome":"SOLVED","message":"","value":2.5,"unit":"m","target":"x"})"), "x 2.5 m");
  // An empty target still counts as given, so the symbol is empty and does not fall back to
  // "value"; a null unit reads as empty.
  EXPECT_EQ(symbol_of(R"({"outcome":"SOLVED","message":"","value":2.5,"unit":null,"target":""})"), " 2.5 ");
  EXPECT_EQ(symbol_of(R"({"outcome":"SOLVED","message":"","value":2.5,"values":[]})"), "value 2.5 ");
  // From here the form has a target, which names the row when the answer has none.
  form.target = "y";
  EXPECT_EQ(symbol_of(R"({"outcome":"SOLVED","message":"","value":2.5})"), "y 2.5 ");
  EXPECT_EQ(symbol_of(R"({"outcome":"SOLVED","message":"","value":null})"), "rows: 0");
}

TEST(ComputeAnswer, HeadingIsTheNameAloneWhenTheEquationAddsNothing) {
  CapabilityForm form = form_of("ctrl_x", {});
  auto heading = [&](const char* answer) {
    return read_answer(answer, form, nullptr, ob::json::Value::object()).heading;
  };
  EXPECT_EQ(heading(R"({"outcome":"SOLVED","name":"N","equation":"N"})"), "N");
  EXPECT_EQ(heading(R"({"outcome":"SOLVED","name":"N"})"), "N");
  // The separator is written even without a name.
  EXPECT_EQ(heading(R"({"outcome":"SOLVED","equation":"E"})"), ": E");
}

TEST(ComputeAnswer, ExplainsWithTheFirstTemplateThatFills) {
  CapabilityForm form = form_of("ctrl_x", {field("a", "3")});
  ModelDocument document;
  // The first template asks for an output the answer lacks, so it cannot be filled and the second
  // is used: y comes from the answer's values, a from the request's explanation inputs.
  document.explain["ctrl_x"] = Explain{"{out:missing} fails", "y is {out:y} from {in:a}"};
  WrittenRequest request = write_request(form);
  const char* answer = R"({"outcome":"SOLVED","message":"","values":[["y",2,"1"]]})";
  ComputeResult result = read_answer(answer, form, &document, request.explanation_inputs);
  EXPECT_EQ(result.explanation, "y is 2 from 3");
  // An empty first template with no second one gives no explanation at all, not an empty text.
  document.explain["ctrl_x"] = Explain{"", std::nullopt};
  EXPECT_FALSE(read_answer(answer, form, &document, request.explanation_inputs).explanation.has_value());
}

TEST(ComputeBridge, SolvesThroughTheEngineAndTimesTheCall) {
  const ModelEntry& entry = model_table()[0];
  CapabilityForm form = form_of("ctrl_nothing", {});
  auto [result, request_text] = compute_request(entry, form);
  EXPECT_EQ(request_text, R"({"key":"ctrl_nothing","inputs":{},"target":null})");
  EXPECT_FALSE(result.solved);
  EXPECT_GE(result.elapsed_ms, 0.0);
  EXPECT_FALSE(ob::core::answer_cache().has_value());  // only a solved answer stays cached
}

// A list pasted past the request's size is refused as the engine refuses a typed list that long:
// by the input's name and its limit, not by the size of the request.
TEST(ComputeBridge, AHugeListIsRefusedByItsInputAndItsLimit) {
  const ModelEntry& entry = model_table()[0];
  std::string numbers = "1";
  // The list starts with one number and the loop adds 9999 more, which makes the 10000 that the
  // message reports.
  for (int i = 1; i < 10000; ++i) numbers += ", " + std::to_string(i % 10);
  CapabilityForm form = form_of("ctrl_routh_hurwitz", {field("coefficients", numbers, "", "", "vector")});
  auto [result, request_text] = compute_request(entry, form);
  EXPECT_EQ(result.outcome, "INVALID_INPUT");
  EXPECT_EQ(result.message, "coefficients: allows at most 12 entries, got 10000.");
}

// Past the request's size with no list limit to name (a matrix whose limit its procedure checks),
// the refusal names the input that made the request too long, not the request.
TEST(ComputeBridge, AHugeMatrixIsRefusedByItsInputAndItsLength) {
  const ModelEntry& entry = model_table()[0];
  std::string rows;
  // Each row is 399 characters (200 ones and 199 spaces) and 199 separators take two each: 200 *
  // 399 + 398 = 80198, above the 65536 in the message. The other three inputs are a few characters
  // long, so A is the one to name.
  for (int i = 0; i < 200; ++i) {
    if (i > 0) rows += "; ";
    for (int j = 0; j < 200; ++j) rows += j > 0 ? " 1" : "1";
  }
  CapabilityForm form =
      form_of("ctrl_lqr", {field("A", rows, "", "", "matrix"), field("B", "0, 1", "", "", "vector"),
                           field("Q", "1 0; 0 1", "", "", "matrix"), field("R", "1")});
  auto [result, request_text] = compute_request(entry, form);
  EXPECT_EQ(result.outcome, "INVALID_INPUT");
  EXPECT_EQ(result.message, "A: too long to compute, " + std::to_string(rows.size()) +
                                " characters; the inputs together may have at most 65536.");
}

}  // namespace compute_bridge_test
