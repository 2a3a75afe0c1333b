// Generated requests through the JSON solve entry, for every capability of the built-in model:
// whatever the request, the answer is well-formed JSON with an outcome code, a solved answer
// carries only finite values, each solve ends quickly, and a solved request solves again to the
// same text. The generator is seeded, so a failure names a request that reproduces it.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/solve_json.h"
#include "framework/body_registry.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "robustness_dice.h"
#include "thread_cpu_clock.h"

namespace ob::core {
namespace {

using json::Value;
using testing::Dice;

// The seed fixes the requests only together with the sequence of dice calls. Adding, removing or
// reordering a draw changes the requests that follow it.
constexpr std::uint64_t kSeed = 20240611;
// Multiplied by the robustness scale; at a scale of 1 the 97 capabilities receive 97 * 90 = 8730
// requests.
constexpr int kRequestsPerCapability = 90;
// Applies to one solve, not to a whole test, and is compared with time taken from ThreadCpuClock.
constexpr auto kSolveTimeLimit = std::chrono::milliseconds(200) * ob::testing::kTimeBoundFactor;

// Takes plain text and returns it quoted and escaped. Text that is already JSON must not pass
// through here, or it would become a string holding JSON.
std::string json_text(std::string_view text) {
  return json::write_string_literal(text);
}

// Texts of numbers as a person might type them, well or badly.
const std::vector<std::string>& number_texts() {
  // clang-format off
  static const std::vector<std::string> texts = {
      "0", "-0", "1", "2", "0.5", "-3.25", "10", "1e308", "-1e308", "1e309", "-1e-320", "5e-324", "1e-400",
      "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "12345678901234567890", "-98765432109876543210",
      "9223372036854775807", "9223372036854775808", "-9223372036854775809", "1 000", "1 000 000", "1,000",
      "1,5", "1.5.2", "1e", "e5", ".5", "5.", "+-1", "--1", "1/3", "1/0", "0/0", "2 / 4", "1e400/1e400",
      "\u0661\u0662", "\uff13", "\u22122", "1_000", "0x10", "1e3 s", "2 ms", "3 kg", "4 %", "5 \u00b0C",
      "5 rad/s", "", " ", "\t", "abc", "\u20ac", "\U0001F600", "1\u00a0000", "1\u202f000",
      "\u2003 7 \u3000", "1e-7", "-1e-7", "0.1", "1e5", "3,", ",3", "1,,000", "1 ,000", "7e+2", "\u00bd",
      "1E-5", "   -4.5   "};
  // clang-format on
  return texts;
}

// Numbers in the range the capabilities are meant for, so that many requests reach the bodies.
const std::vector<std::string>& plausible_numbers() {
  // Entries must be valid JSON numbers, because some callers insert them unquoted, and strtod must
  // read them whole, because the quantity test computes its expected values that way. "1 000"
  // would break both.
  static const std::vector<std::string> texts = {"0",    "1",    "2",   "0.1", "0.5", "3",   "-1",
                                                 "-2",   "10",   "0.7", "1.5", "4",   "100", "0.01",
                                                 "-0.5", "1e-3", "25",  "0.2", "5",   "-3"};
  return texts;
}

// Finite numbers at the edges of the double range, where the bodies' arithmetic overflows.
const std::vector<std::string>& extreme_numbers() {
  // Squaring 1e200 overflows and squaring 1e-200 underflows to zero, while 5e-324 and 1.5e-320 are
  // already subnormal.
  static const std::vector<std::string> texts = {"1e308", "-1e308",   "5e-324",  "1e-300",
                                                 "1e300", "1e200",    "-1e-200", "1.5e-320",
                                                 "1e150", "-3.7e300", "1e-160",  "2e15"};
  return texts;
}

// Raw JSON values of every type, numbers written as JSON numbers.
const std::vector<std::string>& raw_values() {
  // clang-format off
  static const std::vector<std::string> texts = {
      "0", "-0", "1", "1.5", "-2.5e3", "1e308", "1e400", "-1e-320", "12345678901234567890",
      "-12345678901234567890", "9223372036854775807", "9223372036854775808", "1E+2", "0.000001", "true",
      "false", "null", "[]", "{}", "[1,2]", "[[1,2],[3,4]]", "{\"a\":1}", "[null]", "[true,false]",
      "[\"1\",\"x\"]", "[[[]]]", "{\"1\":2,\"3\":4}", "\"\"", "\"\\u0000\"", "\"\\ud800\"", "\"\\udc00x\"",
      "\"\\u00e9\\u4e2d\"", "[1e400]", "[[1],[2,3]]"};
  // clang-format on
  return texts;
}

// About 15% of draws are extreme, 51% plausible (60% of the remaining 85%) and 34% come from the
// badly typed texts.
std::string number_of(Dice& dice) {
  if (dice.percent(15)) return dice.pick(extreme_numbers());
  return dice.percent(60) ? dice.pick(plausible_numbers()) : dice.pick(number_texts());
}

// A list of `count` numbers, written as a text or as a JSON array.
std::string list_of(Dice& dice, std::size_t count) {
  std::vector<std::string> entries;
  entries.reserve(count);
  // Decided once per list, so 60% of lists hold plausible numbers throughout. If every entry could
  // be wild, long lists would hardly ever be accepted.
  const bool wild = dice.percent(40);
  for (std::size_t i = 0; i < count; ++i)
    entries.push_back(wild && dice.percent(25) ? number_of(dice) : dice.pick(plausible_numbers()));
  // Styles 0 to 3 give one text with the matching separator, style 0 also in brackets; style 4
  // gives a JSON array of strings.
  const std::size_t style = dice.below(5);
  if (style == 4) {
    std::string array = "[";
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) array += ",";
      array += json_text(entries[i]);
    }
    return array + "]";
  }
  // Has no entry for style 4, which has returned by now, so the index stays in range.
  static const char* const separators[] = {", ", " ", "; ", ","};
  std::string text = style == 0 ? "[" : "";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += separators[style];
    text += entries[i];
  }
  if (style == 0) text += "]";
  // The list travels as a single JSON string, which the solver must split itself.
  return json_text(text);
}

// A JSON array of numbers that the JSON reader keeps as numbers.
std::string number_array(Dice& dice, std::size_t count) {
  std::string array = "[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) array += ",";
    // Entries go in unquoted. One in ten is a raw value, which may be null, a text or a nested
    // array instead of a number.
    array += dice.percent(10) ? dice.pick(raw_values()) : dice.pick(plausible_numbers());
  }
  return array + "]";
}

// Half of the draws fall within the declared limits, the others at or past the edges or far
// beyond. With no limits declared, low is 1 and high is 10, so the edge cases give 0 and 11
// entries.
std::size_t list_length(Dice& dice, const InputSpec& spec) {
  const std::size_t low = spec.min_length.value_or(1);
  const std::size_t high = spec.max_length.value_or(10);
  switch (dice.below(8)) {
    case 0: return 0;
    // The lengths are unsigned, so a minimum of 0 is kept at 0 instead of wrapping around to a
    // huge count.
    case 1: return low > 0 ? low - 1 : 0;
    case 2: return high + 1;
    case 3: return dice.percent(50) ? 1000 : 20000;
    // Both ends are included: limits 2 and 5 give 2 + below(4), that is 2 to 5. This relies on low
    // not exceeding high.
    default: return low + dice.below(high - low + 1);
  }
}

std::string vector_value(Dice& dice, const InputSpec& spec) {
  const std::size_t count = list_length(dice, spec);
  // The quarter sent as number arrays reaches the solver as JSON numbers, the rest as text that
  // needs parsing.
  return dice.percent(25) ? number_array(dice, count) : list_of(dice, count);
}

std::string matrix_value(Dice& dice) {
  // Repeating 2 and 3 makes those sizes twice as likely. 0 gives empty matrices and 60 gives large
  // ones of up to 3600 cells.
  static const std::vector<std::size_t> sizes = {0, 1, 2, 2, 3, 3, 4, 5, 10, 60};
  const std::size_t rows = dice.pick(sizes);
  // Mostly square, since a matrix of the wrong shape may be refused before any arithmetic runs.
  const std::size_t columns = dice.percent(70) ? rows : dice.pick(sizes);
  const bool ragged = dice.percent(15);
  std::vector<std::vector<std::string>> cells(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    // In a ragged matrix each row has an even chance of drawing its own width. That width may
    // equal the common one, so the result can still be rectangular.
    const std::size_t width = ragged && dice.percent(50) ? dice.pick(sizes) : columns;
    for (std::size_t c = 0; c < width; ++c)
      cells[r].push_back(dice.percent(8) ? number_of(dice) : dice.pick(plausible_numbers()));
  }
  // The same cells are written in one of four spellings, two as a single text and two as JSON
  // arrays.
  switch (dice.below(4)) {
    case 0: {  // "1 2; 3 4"
      std::string text;
      for (std::size_t r = 0; r < rows; ++r) {
        if (r > 0) text += "; ";
        for (std::size_t c = 0; c < cells[r].size(); ++c) text += (c > 0 ? " " : "") + cells[r][c];
      }
      return json_text(text);
    }
    case 1: {  // "[[1, 2], [3, 4]]"
      std::string text = "[";
      for (std::size_t r = 0; r < rows; ++r) {
        text += r > 0 ? ", [" : "[";
        for (std::size_t c = 0; c < cells[r].size(); ++c) text += (c > 0 ? ", " : "") + cells[r][c];
        text += "]";
      }
      return json_text(text + "]");
    }
    case 2: {  // rows as texts: each character is an entry
      std::string array = "[";
      for (std::size_t r = 0; r < rows; ++r) {
        std::string row;
        // Just the first character of each cell is kept, so that a row's text has one character
        // per cell: "10" gives "1", "0.5" gives "0" and "-1" gives "-". An empty cell adds nothing
        // and shortens its row.
        for (const std::string& cell : cells[r]) row += cell.substr(0, 1);
        array += (r > 0 ? "," : "") + json_text(row);
      }
      return array + "]";
    }
    default: {  // a JSON array of arrays of strings
      std::string array = "[";
      for (std::size_t r = 0; r < rows; ++r) {
        array += r > 0 ? ",[" : "[";
        for (std::size_t c = 0; c < cells[r].size(); ++c)
          array += (c > 0 ? "," : "") + json_text(cells[r][c]);
        array += "]";
      }
      return array + "]";
    }
  }
}

std::string choice_value(Dice& dice, const InputSpec& spec) {
  // The empty check comes first because there would be nothing to pick from; such an input gets an
  // odd value every time.
  if (spec.choices.empty() || dice.percent(30)) {
    static const std::vector<std::string> odd = {
        "\"\"", "\"  \"", "\"pi d\"", "\"\\u0130\"", "\"\\uff30\\uff29\"", "\"PIDD\"",
        "7",    "null",   "[\"PI\"]", "{\"PI\":1}",  "\"\\u00df\"",        "\"\\u0131\""};
    return dice.pick(odd);
  }
  std::string choice = dice.pick(spec.choices);
  // Lowers ASCII letters only, so "PID" becomes "pid" and other bytes stay as they are.
  if (dice.percent(30))
    for (char& c : choice) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // Blanks around a choice are added after the case change, so one request can test both at once.
  if (dice.percent(20)) choice = " " + choice + "\t";
  return json_text(choice);
}

// Four in five values are quoted texts; the others go in as bare JSON, where the JSON reader sees
// the number before the input code does.
std::string number_value(Dice& dice) {
  switch (dice.below(10)) {
    case 0: return dice.pick(raw_values());
    case 1: return dice.pick(plausible_numbers());
    default: return json_text(number_of(dice));
  }
}

std::string deep_value(Dice& dice) {
  // The shallow depths run from 60 to 67, on both sides of the reader's limit of 64 levels once
  // the request's own nesting is added. 5000 lies far beyond it.
  const std::size_t depth = dice.percent(50) ? 60 + dice.below(8) : 5000;
  return std::string(depth, '[') + "1" + std::string(depth, ']');
}

// A value for one declared input, mostly of the declared type.
std::string input_value(Dice& dice, const InputSpec& spec) {
  // Comes before the type checks, so any input can receive a value of the wrong type.
  if (dice.percent(8)) return dice.pick(raw_values());
  if (dice.below(300) == 0) return deep_value(dice);
  if (spec.type == "vector") return vector_value(dice, spec);
  if (spec.type == "matrix") return matrix_value(dice);
  if (spec.type == "choice") return choice_value(dice, spec);
  // Any type not named above is treated as a number.
  return number_value(dice);
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Names are plain text and get quoted here, while values are already JSON and are copied as they
// stand. A repeated name becomes a repeated member.
std::string inputs_object(const Pairs& pairs) {
  std::string text = "{";
  for (std::size_t i = 0; i < pairs.size(); ++i)
    text += (i > 0 ? "," : "") + json_text(pairs[i].first) + ":" + pairs[i].second;
  return text + "}";
}

std::string inputs_array(const Pairs& pairs) {
  std::string text = "[";
  // The explicit std::string is needed: without it the comma and the bracket would be two
  // character pointers, which cannot be added.
  for (std::size_t i = 0; i < pairs.size(); ++i)
    text += (i > 0 ? "," : "") + std::string("[") + json_text(pairs[i].first) + "," + pairs[i].second + "]";
  return text + "]";
}

// The inputs of a request: each declared input (some left out), with now and then an unknown
// or repeated name.
Pairs generated_inputs(Dice& dice, const ProcedureSpec& procedure, const Pairs& seed) {
  Pairs pairs;
  // Starting from a worked example gives requests that mostly reach the body. Without one, or in
  // the other 40%, every value is drawn afresh.
  if (!seed.empty() && dice.percent(60)) {
    pairs = seed;
    // Zero, one or two changes; both may hit the same input, and with zero the example goes out
    // unchanged.
    const std::size_t changes = dice.below(3);
    for (std::size_t i = 0; i < changes; ++i) {
      auto& pair = pairs[dice.below(pairs.size())];
      // A name that the procedure does not declare keeps its value, as there is no spec to draw
      // from.
      if (const InputSpec* spec = find_input(procedure, pair.first)) pair.second = input_value(dice, *spec);
    }
  } else {
    for (const InputSpec& spec : procedure.inputs)
      if (!dice.percent(7)) pairs.emplace_back(spec.symbol, input_value(dice, spec));
  }
  // The second name is an accented letter followed by a combining accent, so unknown names outside
  // ASCII are echoed in messages too.
  if (dice.percent(5)) pairs.emplace_back(dice.percent(50) ? "zz" : "\u00e9\u0301", number_value(dice));
  // Repeats the first name at the end with a new value. The list can be empty here when every
  // input was left out.
  if (dice.percent(8) && !pairs.empty()) pairs.push_back({pairs.front().first, number_value(dice)});
  return pairs;
}

// The text begins with its own comma because it follows "inputs" in the request. Two thirds of
// requests have no target at all.
std::string target_member(Dice& dice, const ProcedureSpec& procedure) {
  switch (dice.below(12)) {
    case 0: return ",\"target\":null";
    case 1: return ",\"target\":" + json_text(procedure.primary);
    case 2: return ",\"target\":\"nothing\"";
    case 3: return ",\"target\":" + dice.pick(raw_values());
    default: return "";
  }
}

std::string key_member(Dice& dice, const ProcedureSpec& procedure) {
  // 37 of 40 requests keep the right key. The trailing blank in case 1 makes a different key,
  // which has to be handled as such.
  switch (dice.below(40)) {
    case 0: return "\"key\":" + dice.pick(raw_values());
    case 1: return "\"key\":" + json_text(procedure.key + " ");
    case 2: return "\"key\":\"\"";
    default: return "\"key\":" + json_text(procedure.key);
  }
}

// A request text: mostly well-formed, sometimes damaged in the ways a hand-written one is.
std::string generated_request(Dice& dice, const ProcedureSpec& procedure, const Pairs& seed) {
  const Pairs pairs = generated_inputs(dice, procedure, seed);
  std::string inputs = dice.percent(15) ? inputs_array(pairs) : inputs_object(pairs);
  // Drops the generated inputs altogether, so "inputs" may be a number, a text or null.
  if (dice.percent(3)) inputs = dice.pick(raw_values());
  std::string request =
      "{" + key_member(dice, procedure) + ",\"inputs\":" + inputs + target_member(dice, procedure) + "}";
  // 5 in 60 requests are damaged here; the others go out as built.
  switch (dice.below(60)) {
    // The length is always below the full size, so at least the closing brace is lost, and the
    // text may be empty.
    case 0: return request.substr(0, dice.below(request.size()));
    case 1: {
      // Mixes bytes that are not valid UTF-8 with stray JSON punctuation. The insertion point is
      // before the last character at the latest, so the junk lands inside the request or in front
      // of it.
      static const std::vector<std::string> junk = {"\xff", "\xc0\x80", "\x01", "\"",
                                                    "}",    ",",        "\\",   "\xed\xa0\x80"};
      request.insert(dice.below(request.size()), dice.pick(junk));
      return request;
    }
    case 2: return request + request;
    // 100 extra levels exceed the reader's limit even when the request itself is shallow.
    case 3: return std::string(100, '[') + request + std::string(100, ']');
    // Valid JSON, but with an array at the top where an object is expected.
    case 4: return "[" + request + "]";
    default: return request;
  }
}

const std::set<std::string>& outcome_codes() {
  // A closed list: an outcome added to the solver counts as a fault until it is entered here.
  static const std::set<std::string> codes = {"SOLVED", "INVALID_INPUT", "NEEDS_INPUT", "INTERNAL_ERROR",
                                              "UNRECOGNIZED_FORMAT"};
  return codes;
}

// Nulls or non-finite numbers anywhere inside a value.
bool holds_null_or_non_finite(const Value& value) {
  switch (value.type()) {
    case json::Type::Null: return true;
    // A number that does not convert counts as non-finite, because NAN takes its place.
    case json::Type::Number: return !std::isfinite(value.to_double().value_or(NAN));
    case json::Type::Array:
      for (const Value& item : value.items())
        if (holds_null_or_non_finite(item)) return true;
      return false;
    case json::Type::Object:
      for (const auto& [name, item] : value.members())
        if (holds_null_or_non_finite(item)) return true;
      return false;
    default: return false;
  }
}

// A capability with a body answers or refuses: an internal error there is a defect.
bool has_body(std::string_view key) {
  // A key without an entry and an entry without a body give the same result; for both, an internal
  // error is accepted as an answer.
  const control::ProcedureEntry* entry = control::find_procedure_entry(key);
  return entry != nullptr && entry->body != nullptr;
}

// A solved answer's value is its primary output when that output is a number, and null otherwise.
std::string primary_value_fault(const Value& answer) {
  // Called last from answer_fault, which has by then established that "value" exists and is null
  // or a number.
  const Value* solved_for = answer.find("solved_for");
  const Value* values = answer.find("values");
  const Value* primary = nullptr;
  if (solved_for != nullptr && values != nullptr)
    for (const Value& row : values->items())
      if (row.items()[0] == *solved_for) primary = &row.items()[1];
  const Value& value = *answer.find("value");
  // Compared as doubles, so 2.0 in "value" matches 2 in the row although their texts differ.
  if (primary != nullptr && primary->is_number())
    return value.is_number() && value.to_double() == primary->to_double()
               ? ""
               : "a value that is not the primary output";
  // Covers a missing row as well as a primary output that is a text or a list.
  return value.is_null() ? "" : "a value without a primary number";
}

// What is wrong with an answer text, or the empty text when it keeps every promise.
std::string answer_fault(const std::string& text, std::string_view key) {
  // Checks run from the outside in, and each relies on the ones before it: the member count is
  // tested before members are indexed, and their types before they are read.
  json::ParseError error;
  const std::optional<Value> answer = json::read(text, &error);
  if (!answer) return "the answer is not JSON: " + json::describe(error);
  if (!answer->is_object() || answer->members().size() < 2) return "the answer is not an object";
  const json::Object& members = answer->members();
  if (members[0].first != "outcome" || !members[0].second.is_string()) return "no outcome first";
  if (members[1].first != "message" || !members[1].second.is_string()) return "no message second";
  const std::string& outcome = members[0].second.as_string();
  if (outcome_codes().count(outcome) == 0) return "unknown outcome " + outcome;
  // An unreadable request has exactly two members, so it leaves before the checks for value and
  // unit.
  if (outcome == "UNRECOGNIZED_FORMAT") return members.size() == 2 ? "" : "extra members";
  if (members.size() < 4 || members[2].first != "value" || members[3].first != "unit")
    return "no value and unit";
  if (!members[2].second.is_null() && !members[2].second.is_number()) return "value of the wrong type";
  // The key is that of the capability the request was generated for, even if the request text
  // carries a damaged one.
  if (outcome == "INTERNAL_ERROR" && has_body(key)) return "an internal error from a capability with a body";
  // Failures end here: they need a message, but their value and rows are not looked at.
  if (outcome != "SOLVED") return members[1].second.as_string().empty() ? "a failure without a message" : "";
  if (!members[1].second.as_string().empty()) return "a solved answer with a message";
  for (std::string_view name : {"si", "values"}) {
    const Value* part = answer->find(name);
    // Either part may be absent; when present, one null at any depth is a fault.
    if (part != nullptr && holds_null_or_non_finite(*part))
      return "a solved answer with a null or non-finite " + std::string(name);
  }
  // Outside the loop above because "value" may rightly be null in a solved answer, though never
  // infinite or NaN.
  if (members[2].second.is_number() && !std::isfinite(members[2].second.to_double().value_or(NAN)))
    return "a non-finite value";
  return primary_value_fault(*answer);
}

struct Timed {
  std::string answer;
  ob::testing::ThreadCpuClock::duration elapsed;
};

Timed timed_solve(const std::string& request) {
  const auto start = ob::testing::ThreadCpuClock::now();
  std::string answer = engine_solve_json(control::model(), request);
  // Just the solve lies between the two clock readings; checking the answer is not counted.
  return {std::move(answer), ob::testing::ThreadCpuClock::now() - start};
}

// The inputs of the capability's first documented solved question, as request members.
Pairs worked_example(const ProcedureSpec& procedure) {
  for (const Value& form : control::model().forms) {
    const Value* key = form.find("key");
    const Value* outcome = form.find("outcome");
    const Value* inputs = form.find("inputs");
    // Forms are loosely typed JSON, so each member is tested for presence and type before use. A
    // form that does not fit is skipped.
    if (key == nullptr || !key->is_string() || key->as_string() != procedure.key) continue;
    if (outcome == nullptr || !outcome->is_string() || outcome->as_string() != "SOLVED") continue;
    if (inputs == nullptr || !inputs->is_object()) continue;
    Pairs pairs;
    // Values are written back to JSON text, the form in which Pairs holds them.
    for (const auto& [name, value] : inputs->members()) pairs.emplace_back(name, json::write(value));
    return pairs;
  }
  // An empty result makes generated_inputs draw every value itself.
  return {};
}

TEST(SolveRobustness, EveryGeneratedRequestGetsAWellFormedAnswerInTime) {
  // One generator serves all capabilities in turn, so adding an input to one of them also changes
  // the requests of those after it.
  Dice dice(ob::testing::robustness_seed(kSeed));
  const int requests_per_capability = kRequestsPerCapability * ob::testing::robustness_scale();
  const auto& procedures = control::model().procedures;
  // Stops the test when the number of capabilities changes, so the count must be updated together
  // with the model.
  ASSERT_EQ(procedures.size(), 97u);
  std::vector<std::pair<std::string, std::string>> solved;  // request, answer
  std::size_t failures = 0;
  for (const ProcedureSpec& procedure : procedures) {
    const Pairs seed = worked_example(procedure);
    // The failure count is shared by all capabilities: after ten failures the remaining ones send
    // no requests, which keeps the log readable.
    for (int i = 0; i < requests_per_capability && failures < 10; ++i) {
      const std::string request = generated_request(dice, procedure, seed);
      const Timed result = timed_solve(request);
      const std::string fault = answer_fault(result.answer, procedure.key);
      if (!fault.empty() || result.elapsed > kSolveTimeLimit) {
        // A fault takes precedence in the report, but the time is printed in either case.
        ++failures;
        ADD_FAILURE() << (fault.empty() ? "too slow" : fault) << " ("
                      << std::chrono::duration_cast<std::chrono::milliseconds>(result.elapsed).count()
                      << " ms)\n  request " << request.substr(0, 600) << "\n  answer  "
                      << result.answer.substr(0, 600);
      }
      // Matches the exact start of the text, so it depends on the outcome being written first and
      // without blanks.
      if (result.answer.starts_with("{\"outcome\":\"SOLVED\"")) solved.emplace_back(request, result.answer);
    }
  }
  // Every solved request answers the same after all the others: no state leaks between solves.
  for (const auto& [request, answer] : solved)
    EXPECT_EQ(engine_solve_json(control::model(), request), answer) << request;
  // Without this the test could pass although nearly every request is refused at the door.
  EXPECT_GT(solved.size(), 100u) << "too few requests reach the bodies to test them";
}

// ---- Quantity inputs: a number followed by a unit text, through a pack whose inputs have
// ---- physical kinds (the built-in capabilities take plain numbers only).

const char* const kQuantityPack = R"json({
  "kinds": {"time": {"dim": ["0", "0", "1"], "unit": "s"},
            "temperature": {"dim": ["0", "0", "0", "0", "1"], "unit": "K"},
            "temperature_difference": {"dim": ["0", "0", "0", "0", "1"], "unit": "K", "difference": true},
            "angular_frequency": {"dim": ["0", "0", "-1", "0", "0", "0", "0", "1"], "unit": "rad/s"},
            "angle": {"dim": ["0", "0", "0", "0", "0", "0", "0", "1"], "unit": "rad"},
            "dimensionless": {"dim": ["0"], "unit": "1"}},
  "relations": [],
  "procedures": [
    {"key": "ctrl_quantities", "name": "Quantities", "primary": "y", "native": true,
     "inputs": [{"symbol": "t", "kind": "time", "type": "number"},
                {"symbol": "T", "kind": "temperature", "type": "number", "required": false},
                {"symbol": "dT", "kind": "temperature_difference", "type": "number", "required": false},
                {"symbol": "w", "kind": "angular_frequency", "type": "number", "required": false},
                {"symbol": "a", "kind": "angle", "type": "number", "required": false},
                {"symbol": "r", "kind": "dimensionless", "type": "number", "required": false}],
     "outputs": [{"symbol": "y", "kind": "number"}]}]})json";

// As every procedure does, a number that is not finite is refused; anything else answers 1.
ProcedureOutcome constant_result(std::string_view, const ProcedureArgs& args) {
  // Inputs that hold something other than a double are passed over, so only numbers can be
  // refused.
  for (const auto& [name, input] : args)
    if (const double* x = std::get_if<double>(&input); x != nullptr && !std::isfinite(*x))
      return ProcedureRefused{name + " must be a finite number"};
  return ProcedureDone{{{"y", Value::number("1")}}, 0.0};
}

const Pack& quantity_pack() {
  // Built in a lambda so that the dispatch function is in place before the pack becomes const;
  // solving would otherwise have nothing to call.
  static const Pack pack = [] {
    Pack loaded = load_pack_from_text(kQuantityPack).value();
    loaded.dispatch = constant_result;
    return loaded;
  }();
  return pack;
}

// A unit text whose SI value is known: number * scale + offset.
struct KnownUnit {
  // For example, 25 with degC gives 25 * 1 + 273.15 = 298.15, and 2 with min gives 2 * 60 + 0 =
  // 120.
  const char* text;
  double scale;
  double offset;
};

const std::vector<KnownUnit>& known_units(std::string_view symbol) {
  // Expected values are compared for exact equality, so each factor must be the very double the
  // solver uses. The empty text means no unit, which leaves the number in the kind's own unit.
  static const std::vector<KnownUnit> time = {{"s", 1, 0},     {"ms", 1e-3, 0},   {"min", 60, 0},
                                              {"h", 3600, 0},  {"us", 1e-6, 0},   {"\u00b5s", 1e-6, 0},
                                              {"ns", 1e-9, 0}, {"day", 86400, 0}, {"", 1, 0}};
  static const std::vector<KnownUnit> temperature = {
      {"K", 1, 0}, {"\u00b0C", 1, 273.15}, {"degC", 1, 273.15}, {"mK", 1e-3, 0}, {"", 1, 0}};
  static const std::vector<KnownUnit> difference = {
      {"K", 1, 0}, {"\u00b0C", 1, 0}, {"degC", 1, 0}, {"", 1, 0}};
  // One turn per minute is 2 * pi / 60 rad/s, and one degree is pi / 180 rad.
  static const std::vector<KnownUnit> angular = {
      {"rad/s", 1, 0}, {"rpm", 0.10471975511965977, 0}, {"deg/s", 0.017453292519943295, 0}, {"", 1, 0}};
  static const std::vector<KnownUnit> angle = {{"rad", 1, 0},
                                               {"deg", 0.017453292519943295, 0},
                                               {"\u00b0", 0.017453292519943295, 0},
                                               {"rev", 6.283185307179586, 0},
                                               {"mrad", 1e-3, 0},
                                               {"", 1, 0}};
  static const std::vector<KnownUnit> ratio = {{"%", 0.01, 0}, {"1", 1, 0}, {"", 1, 0}};
  if (symbol == "t") return time;
  if (symbol == "T") return temperature;
  if (symbol == "dT") return difference;
  if (symbol == "w") return angular;
  if (symbol == "a") return angle;
  // Reached for "r" and for any symbol not listed, so a new input in the pack needs its own line
  // above.
  return ratio;
}

// A unit text put together from the parser's pieces, well-formed or not.
std::string wild_unit(Dice& dice) {
  // clang-format off
  static const std::vector<std::string> pieces = {
      "m", "s", "kg", "g", "mg", "mkg", "Hz", "rad", "deg", "\u00b0", "\u00b0C", "\u00b0F", "K", "N", "Pa",
      "J", "W", "\u03a9", "\u2126", "kOhm", "ohm", "\u00b5", "\u03bc", "%", "1", "10", "1.5", "*", "/",
      "^", "^2", "^-1", "^0.5", "^(1/2)", "^( -3 / 2 )", "^(1/0)", "^9223372036854775807",
      "^4611686018427387904", "**", "\u00b2", "\u00b3", "\u00b9", "\u00b7", "\u22c5", "\u2212", "(", ")",
      " ", "\u00a0", "_", ".", ",", "e", "rpm", "h", "min", "yr", "mph", "kWh", "\U0001F600", "\u0000",
      "\t"};
  // clang-format on
  std::string unit;
  // Usually 1 to 6 pieces, in a tenth of the cases up to 40, so that long and deeply combined unit
  // texts are parsed under the time limit as well.
  const std::size_t count = 1 + dice.below(dice.percent(10) ? 40 : 6);
  for (std::size_t i = 0; i < count; ++i) unit += dice.pick(pieces);
  return unit;
}

TEST(SolveRobustness, QuantityInputsReadTheirUnitsOrRefuseThem) {
  Dice dice(ob::testing::robustness_seed(kSeed));
  const ProcedureSpec& procedure = quantity_pack().procedures.front();
  const int requests = 3000 * ob::testing::robustness_scale();
  std::size_t failures = 0;
  for (int i = 0; i < requests && failures < 10; ++i) {
    // Decided per request: known ones must be solved with exact values, while the others need only
    // a well-formed answer in time.
    const bool known = dice.percent(50);
    Pairs pairs;
    // Filled in step with pairs, so both lists have the same order and length.
    std::vector<std::pair<std::string, double>> expected;
    for (const InputSpec& spec : procedure.inputs) {
      // Required inputs are always sent, since a request without one could not be solved even with
      // known units.
      if (spec.required || dice.percent(50)) {
        const std::string number = known ? dice.pick(plausible_numbers()) : number_of(dice);
        const KnownUnit& unit = dice.pick(known_units(spec.symbol));
        // Even a request that is not known uses a real unit in 30% of cases, which pairs good
        // units with wild numbers.
        const std::string unit_text = known || dice.percent(30) ? std::string(unit.text) : wild_unit(dice);
        // A unit that starts with a digit needs its blank, or it would run into the number.
        const bool blank =
            dice.percent(50) || (!unit_text.empty() && unit_text[0] >= '0' && unit_text[0] <= '9');
        pairs.emplace_back(spec.symbol, json_text(number + (blank ? " " : "") + unit_text));
        // Meaningful for known requests only: strtod gives 0 for a text such as "abc", but such an
        // expectation is never compared.
        expected.emplace_back(spec.symbol, std::strtod(number.c_str(), nullptr) * unit.scale + unit.offset);
      }
    }
    const std::string request = R"({"key":"ctrl_quantities","inputs":)" + inputs_object(pairs) + "}";
    const auto start = ob::testing::ThreadCpuClock::now();
    const std::string answer = engine_solve_json(quantity_pack(), request);
    const auto elapsed = ob::testing::ThreadCpuClock::now() - start;
    std::string fault = answer_fault(answer, procedure.key);
    // Time is reported only for an answer that is otherwise well-formed.
    if (fault.empty() && elapsed > kSolveTimeLimit) fault = "too slow";
    if (fault.empty() && known) {
      // Reading again cannot fail, because an empty fault means answer_fault has already read this
      // text as JSON.
      const std::optional<Value> read = json::read(answer);
      const Value* si = read->find("si");
      if (read->find("outcome")->as_string() != "SOLVED" || si == nullptr) {
        fault = "a quantity in a known unit was not read";
      } else {
        // Compares by position, so "si" must list the inputs in the order in which they were sent.
        for (std::size_t k = 0; k < expected.size(); ++k) {
          const Value& pair = si->items().at(k);
          // No tolerance is allowed: the solver must compute number * scale + offset with the same
          // rounding as the test.
          if (pair.items()[0].as_string() != expected[k].first ||
              pair.items()[1].to_double() != expected[k].second)
            fault = "the SI value of " + expected[k].first + " is not number * scale + offset";
        }
      }
    }
    if (!fault.empty()) {
      ++failures;
      ADD_FAILURE() << fault << "\n  request " << request << "\n  answer  " << answer.substr(0, 600);
    }
  }
}

}  // namespace
}  // namespace ob::core
