// Documented forms into templates, and questions matched against them.

#include "forms/form_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/form_matching.h"
#include "forms/input_json.h"
#include "forms/question_values.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "search/reading_index.h"

namespace ob::forms {
namespace {

// The parsed text is dereferenced unchecked, so form must be valid JSON. The result is empty when
// the record makes no template.
std::optional<FormTemplate> template_of(const std::string& form) {
  return read_form_template(control::model(), *json::read(form));
}

// Writes a slot as short text so that a test compares plain strings. A flag shows only for the
// kinds that print it: integer for Plain and ListEntry, negated for Quantity, bracketed for
// ListText.
std::string slot_text(const SlotForm& f) {
  switch (f.kind) {
    case SlotForm::Kind::Plain: return f.integer ? "Plain(int)" : "Plain";
    case SlotForm::Kind::Percent: return "Percent";
    case SlotForm::Kind::Quantity: return std::string(f.negated ? "-" : "") + "Quantity(" + f.unit + ")";
    case SlotForm::Kind::WithUnit: return "WithUnit(" + f.unit + ")";
    case SlotForm::Kind::ListEntry:
      return "ListEntry(" + std::to_string(f.index) + (f.integer ? ",int)" : ")");
    case SlotForm::Kind::List: return "List";
    case SlotForm::Kind::ListText: return f.bracketed ? "ListText([)" : "ListText";
  }
  // Reached only by a kind outside the cases above; without a default label, a compiler can warn
  // about a kind added later.
  return "?";
}

// Each input as name, then "@position form" or "=fixed JSON".
std::string inputs_text(const FormTemplate& t) {
  std::string out;
  for (const FormInput& input : t.inputs) {
    out += (out.empty() ? "" : " ") + input.name;
    // An input is either located, read from the question at a token position, or fixed to a JSON
    // value that the template carries.
    if (const Located* located = std::get_if<Located>(&input.binding))
      out += "@" + std::to_string(located->position) + " " + slot_text(located->form);
    else
      out += "=" + json::write(std::get<json::Value>(input.binding));
  }
  return out;
}

// Runs a question through tokenizing, trimming and matching, and writes the inputs read as
// "name=JSON" in the order the matcher returns them, or "none" when the template does not fit.
std::string matched(const FormTemplate& t, const std::string& question) {
  const std::vector<words::Token> tokens = words::tokenize_text(question);
  // The matcher sees only the tokens between the preamble and the closing marks, so its span
  // starts at start and has end - start tokens.
  const auto [start, end] = trim_question_tokens(tokens);
  const std::optional<core::RequestInputs> read =
      match_form_template(t, std::span(tokens).subspan(start, end - start));
  if (!read) return "none";
  std::string out;
  for (const auto& [name, value] : *read)
    out += (out.empty() ? "" : " ") + name + "=" + json::write(input_value_to_json(value));
  return out;
}

// The pack's template of a documented question (written without closing punctuation).
const FormTemplate& pack_template(const std::string& question, const std::string& outcome = "SOLVED") {
  // Built on the first call and kept for the rest of the run, so the references returned below
  // stay valid after the function ends.
  static const search::SharedReadingIndex index = search::reading_index(control::model());
  const std::vector<words::Token> tokens = words::tokenize_text(question);
  for (const FormTemplate& t : index->form_templates) {
    const bool same =
        t.tokens.size() == tokens.size() &&
        std::equal(tokens.begin(), tokens.end(), t.tokens.begin(),
                   [](const words::Token& a, const words::Token& b) { return a.text == b.text; });
    // The tokens alone do not settle the choice: the outcome must agree too, and the first
    // template that fits both is taken.
    if (same && t.outcome == outcome) return t;
  }
  // With no template to refer to, the throw ends the test and names the question that was not
  // found.
  throw std::runtime_error("no template for " + question);
}

TEST(FormTemplates, PackFormsLocateTheirInputs) {
  // This question leaves out A, so its template carries no key and no inputs, only the outcome.
  const FormTemplate& needs =
      pack_template("Ackermann pole placement: B = [0, 1], alpha = [1, 4, 4]", "NEEDS_INPUT");
  EXPECT_EQ(needs.outcome, "NEEDS_INPUT");
  EXPECT_EQ(needs.key, "");
  EXPECT_TRUE(needs.inputs.empty());

  // Positions count tokens from 0, and a bracketed list is one token. In the Euler form the words
  // and the colon take 0 to 3, then num, "=" and [1] take 4 to 6, which gives num@6; den follows
  // at 10 and T at 14. Inputs keep their own order, not that of the question, and one without a
  // place, such as controller, shows its fixed value.
  const struct {
    std::string question;
    std::string inputs;
  } cases[] = {
      {"Ackermann pole placement: A = [[0, 1], [0, 0]], B = [0, 1], alpha = [1, 4, 4]",
       "A=\"0, 1; 0, 0\" B@10 ListText([) alpha@14 ListText([)"},
      {"backward Euler discretization: num = [1], den = [1, 1], T = 0.1",
       "T@14 Plain den@10 ListText([) num@6 ListText([)"},
      {"damping ratio from overshoot: OS = 20%", "OS@7 Percent"},
      {"Ziegler-Nichols ultimate tuning: Ku = 10, Pu = 4, controller = PID",
       "Ku@6 Plain Pu@10 Plain controller=\"pid\""},
  };
  for (const auto& c : cases) EXPECT_EQ(inputs_text(pack_template(c.question)), c.inputs) << c.question;
}

TEST(FormTemplates, AcceptOnlyUnmistakablePlaces) {
  // Each value matches both numbers, and "5" is written twice: nothing is placed.
  EXPECT_EQ(inputs_text(*template_of(R"({"q": "speed 5 m/s, mass 5 kg", "outcome": "SOLVED", "key": "k",
                                         "inputs": {"v": 5, "m": 5}})")),
            "v=5 m=5");
  // An exponent is never a place; without checks every accepted slot stays.
  EXPECT_EQ(inputs_text(*template_of(R"({"q": "area 3 m^2 of 2", "outcome": "SOLVED", "key": "k",
                                         "inputs": {"n": 2}})")),
            "n@6 Plain(int)");
  // The only 2 written here is the exponent of the unit, so n finds no place and keeps its fixed
  // value.
  EXPECT_EQ(inputs_text(*template_of(R"({"q": "area 3 m^2", "outcome": "SOLVED", "key": "k",
                                         "inputs": {"n": 2}})")),
            "n=2");
  // Each of these records lacks something a template needs: the question, then the key of a solved
  // form, then its inputs.
  EXPECT_FALSE(template_of(R"({"outcome": "NEEDS_INPUT"})"));
  EXPECT_FALSE(template_of(R"({"q": "x = 1", "outcome": "SOLVED", "inputs": {"x": 1}})"));
  EXPECT_FALSE(template_of(R"({"q": "x = 1", "outcome": "SOLVED", "key": "k"})"));
}

// A check is a second question with its own inputs. It confirms a slot when one token and one
// input differ from the form and the slot reads the new token as the new input. One check that
// disagrees outweighs another that confirms: K = 4 given with the input 5 undoes what K = 3
// showed.
TEST(FormTemplates, ChecksConfirmOrRefuteSlots) {
  // The object is left open after "checks"; each use below adds the list and the closing brace.
  const std::string head =
      R"({"q": "gain: K = 2", "outcome": "SOLVED", "key": "k", "inputs": {"K": 2}, "checks": )";
  const struct {
    std::string checks;
    std::string inputs;
  } cases[] = {
      {R"([{"q": "gain: K = 3", "inputs": {"K": 3}}])", "K@4 Plain(int)"},
      {R"([])", "K=2"},  // an empty list confirms nothing
      {R"([{"q": "gain: K = 3", "inputs": {"K": 3}}, {"q": "gain: K = 4", "inputs": {"K": 5}}])", "K=2"},
      {R"([{"q": "gain: K = 3 s", "inputs": {"K": 3}}])", "K=2"},        // another number of tokens
      {R"([{"q": "gains: K = 3", "inputs": {"K": 3}}])", "K=2"},         // two places differ
      {R"([{"q": "gain: K = 3", "inputs": {"K": 3, "L": 1}}])", "K=2"},  // two inputs change
      {R"(7)", "K@4 Plain(int)"},                                        // not a list: every slot stays
  };
  for (const auto& c : cases)
    EXPECT_EQ(inputs_text(*template_of(head + c.checks + "}")), c.inputs) << c.checks;

  // The first 32 checks have a token too many and confirm nothing. The last would confirm K@4 by
  // itself, as in the first case above, so a fixed K shows that reading stopped before it.
  std::string late = "[";
  for (int i = 0; i < 32; ++i) late += R"({"q": "gain: K = 3 s", "inputs": {"K": 3}},)";
  late += R"({"q": "gain: K = 3", "inputs": {"K": 3}}])";
  EXPECT_EQ(inputs_text(*template_of(head + late + "}")), "K=2");  // the 33rd check is not read
}

TEST(FormTemplates, UnitsAfterLocatedValuesAreMarked) {
  // The input is in SI units: 5 km/h is 5 * 1000 / 3600 = 1.3888888888888888 m/s. That ties the
  // written 5 to v only together with its unit.
  const FormTemplate t = *template_of(R"({"q": "speed: v = 5 km/h", "outcome": "SOLVED", "key": "k",
      "inputs": {"v": 1.3888888888888888}})");
  EXPECT_EQ(inputs_text(t), "v@4 WithUnit(km/h)");
  // One mark for each of the eight tokens; the last three are "km", "/" and "h".
  EXPECT_EQ(t.unit_marks, (std::vector<bool>{false, false, false, false, false, true, true, true}));
  // 36 km/h is converted to 10 m/s. The unit has to be the documented one, so even the SI unit
  // itself does not match.
  EXPECT_EQ(matched(t, "speed: v = 36 km/h"), "v=10.0");
  EXPECT_EQ(matched(t, "speed: v = 36 m/s"), "none");
}

// The documented input decides how a slot reads: a whole number refuses 2.5, a percentage is
// divided by 100, a quantity keeps its number and unit as text, and a list may grow by a row but
// must keep its nesting.
TEST(FormMatching, ReadsValuesInTheirDocumentedShape) {
  const FormTemplate plain =
      *template_of(R"({"q": "order: n = 2", "outcome": "SOLVED", "key": "k", "inputs": {"n": 2}})");
  const FormTemplate percent =
      *template_of(R"({"q": "os: p = 20 %", "outcome": "SOLVED", "key": "k", "inputs": {"p": 0.2}})");
  const FormTemplate quantity =
      *template_of(R"({"q": "time: T = 2 s", "outcome": "SOLVED", "key": "k", "inputs": {"T": "2 s"}})");
  const FormTemplate list = *template_of(
      R"({"q": "matrix: A = [[1, 2], [3, 4]]", "outcome": "SOLVED", "key": "k", "inputs": {"A": [[1, 2], [3, 4]]}})");
  // The delimiter j is needed because the text holds a parenthesis followed by a quote, which
  // would end a plain raw string.
  const FormTemplate text = *template_of(
      R"j({"q": "points: x = (1, 2)", "outcome": "SOLVED", "key": "k", "inputs": {"x": "1, 2"}})j");
  // The input 7 is entry 1 of the list, counted from 0. The other entries belong to the form, so
  // [1, 9] gives 9 while [2, 9] is refused.
  const FormTemplate entry =
      *template_of(R"({"q": "poles: p = [1, 7]", "outcome": "SOLVED", "key": "k", "inputs": {"n": 7}})");
  // The rows hold references to the templates above, which must outlive the table.
  const struct {
    const FormTemplate& form;
    std::string question;
    std::string read;
  } cases[] = {
      {plain, "order: n = 2", "n=2"},
      {plain, "Order: n = 2.0.", "n=2"},
      {plain, "order: n = 2.5", "none"},
      {plain, "order: n = 1e16", "none"},
      {plain, "order: N = 2", "none"},  // symbols compare with their case
      {plain, "order: n = 2 now", "none"},
      {percent, "os: p = 12 %", "p=0.12"},
      {quantity, "time: T = 0.5 s", "T=\"0.5 s\""},
      {quantity, "time: T = 0.5 ms", "none"},
      {list, "matrix: A = [[5, 6], [7, 8], [9, 0]]", "A=[[5,6],[7,8],[9,0]]"},
      {list, "matrix: A = [1, 2, 3, 4]", "none"},
      {text, "points: x = (1, 2, 3)", "x=\"1, 2, 3\""},
      {entry, "poles: p = [1, 9]", "n=9"},
      {entry, "poles: p = [2, 9]", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(matched(c.form, c.question), c.read) << c.question;
  EXPECT_EQ(inputs_text(quantity), "T@4 Quantity(s)");
  EXPECT_EQ(inputs_text(entry), "n@4 ListEntry(1,int)");
}

// A plain value may be followed by the unit its input's meaning names ("sampling period in
// seconds", "ultimate period in seconds"), as the page shows it; any other unit is another question.
TEST(FormMatching, PlainValuesTakeTheUnitTheirPageNames) {
  const FormTemplate& euler =
      pack_template("backward Euler discretization: num = [1], den = [1, 1], T = 0.1");
  const FormTemplate& ultimate =
      pack_template("Ziegler-Nichols ultimate tuning: Ku = 10, Pu = 4, controller = PID");
  // Seconds are accepted for T and Pu but not for Ku. Only one unit is taken: a second "s" is left
  // over and the match fails.
  const struct {
    const FormTemplate& form;
    std::string question;
    std::string read;
  } cases[] = {
      {euler, "backward Euler discretization: num = [1], den = [1, 1], T = 0.2 s",
       "T=0.2 den=\"[1, 1]\" num=\"[1]\""},
      {euler, "backward Euler discretization: num = [1], den = [1, 1], T = 0.2 ms", "none"},
      {euler, "backward Euler discretization: num = [1], den = [1, 1], T = 0.2 s s", "none"},
      {ultimate, "Ziegler-Nichols ultimate tuning: Ku = 10, Pu = 5 s, controller = PID",
       "Ku=10.0 Pu=5.0 controller=\"pid\""},
      {ultimate, "Ziegler-Nichols ultimate tuning: Ku = 10 s, Pu = 5, controller = PID", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(matched(c.form, c.question), c.read) << c.question;
}

TEST(FormMatching, NegatedQuantityFlipsTheWrittenSign) {
  FormTemplate t =
      *template_of(R"({"q": "speed 5 m/s", "outcome": "SOLVED", "key": "k", "inputs": {"v": "5 m/s"}})");
  // The flag is set by hand on the slot read from the form; std::get throws if v was not located.
  std::get<Located>(t.inputs[0].binding).form.negated = true;
  EXPECT_EQ(matched(t, "speed 5 m/s"), "v=\"-5 m/s\"");
  EXPECT_EQ(matched(t, "speed +5 m/s"), "v=\"-5 m/s\"");
  // The written minus is dropped rather than doubled, so -5 becomes 5.
  EXPECT_EQ(matched(t, "speed -5 m/s"), "v=\"5 m/s\"");
}

TEST(FormMatching, PackQuestionReadWithFixedMatrix) {
  const FormTemplate& t =
      pack_template("Ackermann pole placement: A = [[0, 1], [0, 0]], B = [0, 1], alpha = [1, 4, 4]");
  // A must be present with its documented value and comes back in the template's own writing,
  // while B and alpha keep the text of the question, blanks included.
  EXPECT_EQ(matched(t, "Ackermann pole placement: A = [[0, 1], [0, 0]], B = [1,0], alpha = [1, 2, 3]"),
            "A=\"0, 1; 0, 0\" B=\"[1,0]\" alpha=\"[1, 2, 3]\"");
  EXPECT_EQ(matched(t, "Ackermann pole placement: A = [[0, 1], [0, 1]], B = [1,0], alpha = [1, 2, 3]"),
            "none");
  // Lists as a question writes them: rows between ";", a column, entries between blanks.
  EXPECT_EQ(matched(t, "Ackermann pole placement: A = [0 1; 0 0], B = [0; 1], alpha = [1 2 3]"),
            "A=\"0, 1; 0, 0\" B=\"[0; 1]\" alpha=\"[1 2 3]\"");
  EXPECT_EQ(matched(t, "Ackermann pole placement: A = [0 1; 0 1], B = [0; 1], alpha = [1, 2, 3]"), "none");
  // A fixed matrix is the value written, however near another: its own answer differs.
  EXPECT_EQ(matched(t, "Ackermann pole placement: A = [[0.0, 1.0], [0, -0]], B = [1,0], alpha = [1, 2, 3]"),
            "A=\"0, 1; 0, 0\" B=\"[1,0]\" alpha=\"[1, 2, 3]\"");
  // Each matrix differs from the fixed one in a single entry, down to the subnormal 2e-320, so a
  // comparison with any tolerance would wrongly accept some of them.
  for (const char* near : {"[[0, 0.9999999999], [0, 0]]", "[[0, 1], [0, 1e-12]]", "[0 1; 2e-320 0]"})
    EXPECT_EQ(
        matched(t, std::string("Ackermann pole placement: A = ") + near + ", B = [1,0], alpha = [1, 2, 3]"),
        "none")
        << near;
}

}  // namespace
}  // namespace ob::forms
