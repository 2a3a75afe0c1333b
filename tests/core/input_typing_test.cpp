/*
 * Exercises coerce_input, which turns a raw value, from JSON or from typed text, into the typed
 * value an InputSpec asks for or refuses it. The helpers split the two outcomes: typed expects
 * success and as takes the wanted alternative out, while refusal expects failure and returns the
 * wording. Specifications come from spec_of, whose symbol x is the prefix seen in the messages,
 * and tests add bounds or choices where they need them. Cases run from vectors, matrices and
 * edges, through the limits of the double range, to integers, booleans, choices and text.
 */
#include "core/input_typing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/value_texts.h"
#include "json/reader.h"

namespace ob::core {
namespace {

// Goes through the JSON reader, so numbers, arrays and objects arrive as they would from a JSON
// request, in contrast to InputValue::text, which stands for typed text.
InputValue raw(std::string_view json) {
  return json_to_input_value(json::read(json).value());
}

InputSpec spec_of(std::string type) {
  InputSpec spec;
  spec.symbol = "x";
  spec.type = std::move(type);
  return spec;
}

// The typed value, failing the test when the input is refused.
rt::TypedInput typed(const InputSpec& spec, const InputValue& value) {
  auto result = coerce_input(spec, value);
  // The streamed part runs only when the check fails, so error() is not called on a successful
  // result.
  EXPECT_TRUE(result.ok()) << result.error().message.value_or("(no message)");
  return result.ok() ? result.value() : rt::TypedInput();
}

// The alternative a typed input holds (rt::Edge has no ==, so whole variants do not compare).
template <class T>
T as(const rt::TypedInput& input) {
  EXPECT_TRUE(std::holds_alternative<T>(input));
  // A wrong alternative yields an empty T instead of letting std::get throw, so the test goes on
  // and reports the mismatch.
  return std::holds_alternative<T>(input) ? std::get<T>(input) : T{};
}

// The refusal's message; "(no message)" for a refusal the caller words.
std::string refusal(const InputSpec& spec, const InputValue& value) {
  auto result = coerce_input(spec, value);
  EXPECT_FALSE(result.ok());
  // The marker "(typed)" matches no expected message, so an input that was wrongly accepted also
  // fails the caller's comparison.
  return result.ok() ? "(typed)" : result.error().message.value_or("(no message)");
}

TEST(CoerceVector, ReadsListTextsAndArrays) {
  InputSpec spec = spec_of("vector");
  // The last form uses a no-break space and the Unicode minus sign, which count as a blank and a
  // hyphen.
  for (const char* text : {"1, -0.5", "[1, -0.5]", "1 -0.5", "1;-0.5", "1\u00A0\u22120.5"})
    EXPECT_EQ(as<rt::Vector>(typed(spec, InputValue::text(text))), (rt::Vector{1.0, -0.5})) << text;
  // In a vector the comma separates entries, so this is 1 and 0 and not a thousand; an integer
  // input refuses the same text as ambiguous.
  EXPECT_EQ(as<rt::Vector>(typed(spec, InputValue::text("1,000"))), (rt::Vector{1.0, 0.0}));
  EXPECT_EQ(as<rt::Vector>(typed(spec, raw("[1, 2.5]"))), (rt::Vector{1.0, 2.5}));
  // An object gives its keys as the entries; the values under them play no part in the result.
  EXPECT_EQ(as<rt::Vector>(typed(spec, raw("{\"3\": 0, \"4\": 0}"))), (rt::Vector{3.0, 4.0}));
}

// A column written with each entry in its own brackets is the vector of its entries, as the
// column "0; 1" is; any other nesting stays refused by its first row.
TEST(CoerceVector, AColumnInBracketsIsItsEntries) {
  const InputSpec spec = spec_of("vector");
  EXPECT_EQ(as<rt::Vector>(typed(spec, raw("[[0], [1.5]]"))), (rt::Vector{0.0, 1.5}));
  EXPECT_EQ(as<rt::Vector>(typed(spec, InputValue::text("[[0], [1.5]]"))), (rt::Vector{0.0, 1.5}));
  EXPECT_EQ(as<rt::Vector>(typed(spec, InputValue::text(" [ [2],[-3],[4] ] "))),
            (rt::Vector{2.0, -3.0, 4.0}));
  // The refusal quotes the first row as a whole, since a row with two entries cannot be one
  // number.
  EXPECT_EQ(refusal(spec, raw("[[0, 1], [1, 0]]")), "x: [0, 1] is not a number");
  EXPECT_EQ(refusal(spec, raw("[[0], 1]")), "x: [0] is not a number");
  // One bracketed entry alone is not taken for a column, unlike the two and three row forms above.
  EXPECT_EQ(refusal(spec, raw("[[0]]")), "x: [0] is not a number");
  // Once the brackets are recognised as a column, the entry inside is what gets named, not its
  // row.
  EXPECT_EQ(refusal(spec, raw("[[0], [\"a\"]]")), "x: 'a' is not a number");
}

TEST(CoerceVector, Refusals) {
  InputSpec spec = spec_of("vector");
  spec.min_length = 1;
  spec.max_length = 2;
  // Empty text is a list with no entries, so the length bound refuses it rather than the number
  // reader.
  EXPECT_EQ(refusal(spec, InputValue::text("")), "x: needs at least 1 entries, got 0");
  EXPECT_EQ(refusal(spec, InputValue::text("1 2 3")), "x: allows at most 2 entries, got 3");
  // In text, the outer brackets are removed and the rest is split at the comma, which leaves "[1"
  // as the first entry.
  EXPECT_EQ(refusal(spec, InputValue::text("[[1, 2]]")), "x: '[1' is not a number");
  EXPECT_EQ(refusal(spec, raw("[1, \"inf\"]")), "x: 'inf' is not a finite number");
  EXPECT_EQ(refusal(spec, raw("[true]")), "x: expected a number, got True");
  // A value that is no list at all is refused without a message, and the wording is left to the
  // caller.
  for (const char* json : {"3", "2.5", "null", "true"})
    EXPECT_EQ(refusal(spec, raw(json)), "(no message)") << json;
}

// Entries separated by commas are read whole: their blanks group thousands as in a plain number,
// or the entry is refused by name; lists written with blanks alone keep their entries.
TEST(CoerceVector, CommaEntriesAreReadWhole) {
  // A blank groups thousands only before exactly three digits: "1 000" is 1000, while "1 2" and "1
  // 0000" are refused as written. With no comma in the list the same blank separates, so "1 000
  // -2" has three entries.
  const InputSpec spec = spec_of("vector");
  const struct {
    const char* text;
    rt::Vector typed;
    const char* refusal;
  } cases[] = {
      {"[1, 1 000, 2]", {1.0, 1000.0, 2.0}, ""},
      {"1 000 -2", {1.0, 0.0, -2.0}, ""},  // no comma: blanks separate
      {"1 000 000, -2", {1000000.0, -2.0}, ""},
      {"[\u22121 000, 2]", {-1000.0, 2.0}, ""},
      {"1 2 3", {1.0, 2.0, 3.0}, ""},
      {"[1, 1 2, 2]", {}, "x: '1 2' is not a number"},
      {"[1, 0.5 2]", {}, "x: '0.5 2' is not a number"},
      {"[1, 1 0000]", {}, "x: '1 0000' is not a number"},
  };
  for (const auto& c : cases) {
    // An empty refusal marks a row that must be read; the rows that must be refused leave their
    // typed value empty.
    if (*c.refusal == '\0') {
      EXPECT_EQ(as<rt::Vector>(typed(spec, InputValue::text(c.text))), c.typed) << c.text;
    } else {
      EXPECT_EQ(refusal(spec, InputValue::text(c.text)), c.refusal) << c.text;
    }
  }
  // Matrix rows follow the same rule: with commas "1 000" is one entry, and without them the blank
  // in "1 2" separates two.
  EXPECT_EQ(as<rt::Matrix>(typed(spec_of("matrix"), InputValue::text("[[1 000, 2], [3, 4]]"))),
            (rt::Matrix{{1000, 2}, {3, 4}}));
  EXPECT_EQ(as<rt::Matrix>(typed(spec_of("matrix"), InputValue::text("1 2; 3 4"))),
            (rt::Matrix{{1, 2}, {3, 4}}));
}

// Rows written with ";" are a matrix, which a vector input refuses as it refuses the array of
// the rows; a single row or a column of single entries is still a vector.
TEST(CoerceVector, RefusesAMatrixText) {
  // The first row with more than one entry is the one quoted: in "1; 2 3" that is "2 3". Between
  // semicolons without commas, blanks do not group thousands, so "1 000 000" is refused here
  // although it is read before a comma.
  const InputSpec spec = spec_of("vector");
  const struct {
    const char* text;
    const char* refusal;
  } cases[] = {
      {"1 2; 3 4", "x: '1 2' is not a number"},
      {"[1, 2; 3, 4]", "x: '1, 2' is not a number"},
      {"1; 2 3", "x: '2 3' is not a number"},
      {"1 000 000; -2", "x: '1 000 000' is not a number"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(spec, InputValue::text(c.text)), c.refusal) << c.text;
  EXPECT_EQ(refusal(spec, raw("[[1, 2], [3, 4]]")), "x: [1, 2] is not a number");
  // A semicolon at the start or the end adds no empty row, so these stay vectors.
  for (const char* text : {"1; 2; 3", "1, 2, 3;", "; 1 2 3"})
    EXPECT_EQ(as<rt::Vector>(typed(spec, InputValue::text(text))), (rt::Vector{1.0, 2.0, 3.0})) << text;
}

TEST(CoerceMatrix, ReadsRowsFromTextsAndArrays) {
  InputSpec spec = spec_of("matrix");
  const rt::Matrix two_by_two{{0, 1}, {0, 0}};
  // The forms the question reader takes are read alike: blanks between the brackets, one pair of
  // brackets around rows separated by ";", a comma after the last row.
  for (const char* text :
       {"0 1; 0 0", "0, 1; 0, 0", "[[0, 1], [0, 0]]", "[[0 1] [0 0]]", " 0 1;0 0; ", "[ [0, 1], [0, 0] ]",
        "[[0, 1],\n [0, 0]]", "[[0, 1], [0, 0],]", "[0 1; 0 0]", "[0, 1; 0, 0]", "[0, 1]; [0, 0]"})
    EXPECT_EQ(as<rt::Matrix>(typed(spec, InputValue::text(text))), two_by_two) << text;
  EXPECT_EQ(as<rt::Matrix>(typed(spec, raw("[[0, 1], [0, 0]]"))), two_by_two);
  // A lone number is a matrix of one row and one column.
  EXPECT_EQ(as<rt::Matrix>(typed(spec, InputValue::text("1"))), (rt::Matrix{{1}}));
  // A string used as a row is taken character by character, so "12" is the row 1, 2. The refusal
  // of "1 2" in the next test follows from this, as its blank is a character too.
  EXPECT_EQ(as<rt::Matrix>(typed(spec, raw("[\"12\", \"34\"]"))), (rt::Matrix{{1, 2}, {3, 4}}));
}

TEST(CoerceMatrix, Refusals) {
  InputSpec spec = spec_of("matrix");
  const std::string shape = "x: expected a rectangular matrix (rows of equal length)";
  EXPECT_EQ(refusal(spec, InputValue::text("1 2; 3")), shape);
  // Neither empty text nor a single empty row has entries, so both are refused for their shape.
  EXPECT_EQ(refusal(spec, InputValue::text("")), shape);
  EXPECT_EQ(refusal(spec, raw("[[]]")), shape);
  EXPECT_EQ(refusal(spec, raw("[\"1 2\"]")), "x: ' ' is not a number");
  // Semicolons between bracketed rows are read, but not inside a further pair of brackets: the
  // split leaves the stray bracket in "2]".
  EXPECT_EQ(refusal(spec, InputValue::text("[[1, 2]; [3, 4]]")), "x: '2]' is not a number");
  EXPECT_EQ(refusal(spec, raw("[1, 2]")), "(no message)");
  EXPECT_EQ(refusal(spec, InputValue::floating(1.0)), "(no message)");
}

// Edges as (u, v, weight) triples, to compare typed edge lists.
using EdgeTriple = std::tuple<std::string, std::string, std::optional<double>>;
std::vector<EdgeTriple> edges_of(const rt::TypedInput& input) {
  std::vector<EdgeTriple> triples;
  // For any other alternative get_if gives null and the list stays empty, so a wrong type shows up
  // as a mismatch and not as a crash.
  if (const auto* edges = std::get_if<rt::EdgeList>(&input))
    for (const rt::Edge& edge : *edges) triples.emplace_back(edge.from, edge.to, edge.weight);
  return triples;
}

TEST(CoerceEdges, ReadsDashAndBlankForms) {
  InputSpec spec = spec_of("edges");
  EXPECT_EQ(edges_of(typed(spec, InputValue::text("A-B 4, B-C 2"))),
            (std::vector<EdgeTriple>{{"A", "B", 4.0}, {"B", "C", 2.0}}));
  EXPECT_EQ(edges_of(typed(spec, InputValue::text("A B; B C"))),
            (std::vector<EdgeTriple>{{"A", "B", std::nullopt}, {"B", "C", std::nullopt}}));
  // An en dash joins two nodes as a hyphen does, while the Unicode minus in the next case belongs
  // to the weight: -1.5e1 is -15.
  EXPECT_EQ(edges_of(typed(spec, InputValue::text("A\u2013B"))),
            (std::vector<EdgeTriple>{{"A", "B", std::nullopt}}));
  EXPECT_EQ(edges_of(typed(spec, InputValue::text("A-B \u22121.5e1"))),
            (std::vector<EdgeTriple>{{"A", "B", -15.0}}));
  // A comma after the last edge adds no empty edge.
  EXPECT_EQ(edges_of(typed(spec, InputValue::text("A-B, "))),
            (std::vector<EdgeTriple>{{"A", "B", std::nullopt}}));
  EXPECT_EQ(edges_of(typed(spec, raw("[[\"A\", \"B\", 4]]"))), (std::vector<EdgeTriple>{{"A", "B", 4.0}}));
  // A string of two characters is read as a pair, one node name from each.
  EXPECT_EQ(edges_of(typed(spec, raw("[\"AB\"]"))), (std::vector<EdgeTriple>{{"A", "B", std::nullopt}}));
}

TEST(CoerceEdges, Refusals) {
  InputSpec spec = spec_of("edges");
  // Weights are all or none: the 4 on the first edge makes the missing weight on the second an
  // error.
  EXPECT_EQ(refusal(spec, InputValue::text("A-B 4, B-C")), "x: give a weight for every edge or for none");
  EXPECT_EQ(refusal(spec, InputValue::text("A-B, C")),
            "x: cannot read the edge 'C'; write 'A-B 4' or 'A B 4'");
  EXPECT_EQ(refusal(spec, raw("[[\"A\"]]")), "x: each edge is (u, v) or (u, v, weight); got ['A']");
  // A blank name counts as missing, though the list has the right number of items.
  EXPECT_EQ(refusal(spec, raw("[[\" \", \"B\"]]")), "x: an edge needs two node names; got [' ', 'B']");
  EXPECT_EQ(refusal(spec, raw("[[\"A\", \"B\", \"w\"]]")), "x: 'w' is not a number");
  spec.max_length = 1;
  // The length bound counts edges, not nodes, so two edges among three nodes exceed 1.
  EXPECT_EQ(refusal(spec, InputValue::text("A B, B C")), "x: allows at most 1 entries, got 2");
  EXPECT_EQ(refusal(spec, raw("7")), "(no message)");
}

// A nonzero number written below the least subnormal reads as 0: every typed kind that reads
// decimals refuses it by name, as it refuses one beyond the range. A zero written with any exponent
// stays zero, and a subnormal is read as the double it is.
TEST(CoerceInput, NumbersNoDoubleHoldsAreNamed) {
  // The case -2e-324 lies below half of the least subnormal, about 4.9e-324, so it rounds to zero
  // although it was written as nonzero. The value 2.2250738585072014e-308 is the least normal
  // double and is read.
  const struct {
    const char* type;
    InputValue value;
    const char* message;  // nullptr: read
  } cases[] = {
      {"vector", InputValue::text("[1, 1e-400]"), "x: 1e-400 is below the floating-point range"},
      {"vector", raw(R"(["1", "-2e-324"])"), "x: -2e-324 is below the floating-point range"},
      {"vector", InputValue::text("[0, 0.0, -0, 0e-500, 2.2250738585072014e-308]"), nullptr},
      {"matrix", InputValue::text("[[0, 1], [1e-400, 0]]"), "x: 1e-400 is below the floating-point range"},
      {"matrix", InputValue::text("[0 1; -1e-330 0]"), "x: -1e-330 is below the floating-point range"},
      {"matrix", raw(R"([["0", "1"], ["-0e-999", "0"]])"), nullptr},
      {"edges", InputValue::text("A-B 1e-400"), "x: 1e-400 is below the floating-point range"},
      {"edges", InputValue::text("A-B 0e-400"), nullptr},
      {"integer", InputValue::text("1e-400"), "x: 1e-400 is below the floating-point range"},
      {"integer", InputValue::text("0e-400"), nullptr},
  };
  for (const auto& c : cases) {
    // Rows without a message check acceptance alone, not the value that was read.
    if (c.message == nullptr) {
      EXPECT_TRUE(coerce_input(spec_of(c.type), c.value).ok()) << c.type << " " << input_plain_text(c.value);
    } else {
      EXPECT_EQ(refusal(spec_of(c.type), c.value), c.message) << input_plain_text(c.value);
    }
  }
}

// A subnormal keeps too few significant bits for the digits an answer shows: a nonzero number
// read as one is refused by name, as written, on every typed kind that reads decimals; the least
// normal double is read.
TEST(CoerceInput, SubnormalsAreRefusedByName) {
  // The boundary is tested from both sides: 2.225073858507201e-308 is just below the least normal
  // double and is refused, while the checks after the loop read 2.2250738585072014e-308. With two
  // subnormals in one list, the first is named. Messages repeat the number as written, also for
  // JSON numbers.
  const struct {
    const char* type;
    InputValue value;
    const char* message;
  } cases[] = {
      {"vector", InputValue::text("1 4.9e-324"), "x: 4.9e-324 is below the floating-point range"},
      {"vector", raw(R"(["1", "-2.5e-320"])"), "x: -2.5e-320 is below the floating-point range"},
      {"vector", raw("[1e-310, 3e-324]"), "x: 1e-310 is below the floating-point range"},
      {"vector", InputValue::text("[1, 2.225073858507201e-308]"),
       "x: 2.225073858507201e-308 is below the floating-point range"},
      {"matrix", InputValue::text("[0 1; -1e-310 0]"), "x: -1e-310 is below the floating-point range"},
      {"matrix", raw("[[0, 1], [2e-320, 0]]"), "x: 2e-320 is below the floating-point range"},
      {"edges", InputValue::text("A-B 1e-320"), "x: 1e-320 is below the floating-point range"},
      {"integer", InputValue::text("1e-320"), "x: 1e-320 is below the floating-point range"},
      {"vector", InputValue::array({json::Value::number("1"), json::Value::number("5e-324")}),
       "x: 5e-324 is below the floating-point range"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusal(spec_of(c.type), c.value), c.message) << input_plain_text(c.value);
  EXPECT_EQ(as<rt::Vector>(typed(spec_of("vector"), InputValue::text("1 2.2250738585072014e-308"))),
            (rt::Vector{1.0, 2.2250738585072014e-308}));
  EXPECT_EQ(as<rt::Matrix>(typed(spec_of("matrix"), raw("[[0, 1], [-2.2250738585072014e-308, 0]]"))),
            (rt::Matrix{{0.0, 1.0}, {-2.2250738585072014e-308, 0.0}}));
}

TEST(CoerceInteger, ReadsWholeNumbers) {
  InputSpec spec = spec_of("integer");
  struct Case {
    InputValue value;
    std::int64_t expected;
  };
  // With two comma groups "1,000,000" can only be thousands, so it is read, whereas "1,000" could
  // be a decimal and is refused below. The last case is 2^53, the end of the range in which
  // doubles hold every whole number.
  const Case cases[] = {
      {InputValue::text("1,000,000"), 1000000},
      {InputValue::text("1_000"), 1000},
      {InputValue::text("1 000"), 1000},  // blanks group thousands as in a plain number
      {InputValue::text("\u22125"), -5},
      {InputValue::text(" +5 "), 5},
      {InputValue::text("3.0"), 3},
      {InputValue::text("1e3"), 1000},
      {InputValue::floating(3.0), 3},
      {InputValue::integer(-2), -2},
      {InputValue::floating(9007199254740992.0), 9007199254740992},
  };
  for (const Case& c : cases) EXPECT_EQ(as<std::int64_t>(typed(spec, c.value)), c.expected);
}

TEST(CoerceInteger, Refusals) {
  InputSpec spec = spec_of("integer");
  // Three different losses give the same message: a fraction, a double above 2^53, and a text
  // beyond the 64-bit limit of 9223372036854775807.
  EXPECT_EQ(refusal(spec, InputValue::text("2.5")), "x: expected a whole number written exactly, got '2.5'");
  EXPECT_EQ(refusal(spec, InputValue::floating(9007199254740994.0)),
            "x: expected a whole number written exactly, got 9007199254740994.0");
  EXPECT_EQ(refusal(spec, InputValue::text("12345678901234567890")),
            "x: expected a whole number written exactly, got '12345678901234567890'");
  EXPECT_EQ(refusal(spec, InputValue::boolean(true)), "x: expected a whole number, got True");
  EXPECT_EQ(refusal(spec, InputValue::text("abc")), "x: 'abc' is not a number");
  // A comma stands only before exactly three digits: "1,5" is not read as 15.
  EXPECT_EQ(refusal(spec, InputValue::text("1,5")), "x: '1,5' is not a number");
  EXPECT_EQ(refusal(spec, InputValue::text("5,")), "x: '5,' is not a number");
  // The message offers both readings, as three digits after a single comma fit either one.
  EXPECT_EQ(refusal(spec, InputValue::text("1,000")),
            "x: '1,000' is not a number: write 1000, or 1.000 for a decimal comma");
  EXPECT_EQ(refusal(spec, InputValue::text("1 2")), "x: '1 2' is not a number");
  // A bound carries a number to compare with and a text to show, so 10.5 appears as the pack
  // writes it, while the refused value is shown with six significant digits.
  spec.min = BoundValue{1.0, "1"};
  spec.max = BoundValue{10.5, "10.5"};
  EXPECT_EQ(refusal(spec, InputValue::integer(0)), "x: must be at least 1, got 0");
  EXPECT_EQ(refusal(spec, InputValue::integer(1234567)), "x: must be at most 10.5, got 1.23457e+06");
}

// A whole number past the input's bounds is refused by them, though no 64-bit integer or double
// holds it exactly: the bound is what the user has to meet. A fraction stays inexact.
TEST(CoerceInteger, WholeNumbersPastTheBoundsSayTheBound) {
  InputSpec spec = spec_of("integer");
  spec.min = BoundValue{0.0, "0"};
  spec.max = BoundValue{500.0, "500"};
  // 400 digits are more than a double can hold, as its range ends near 1.8e308. The comparison
  // with the bound must therefore work on such a number too, and the message cuts it to 60
  // characters, the minus sign included, before the ellipsis.
  const std::string nines(400, '9');
  // 2.5e20 is whole despite its point, so the bound refuses it, while 2.5 is a fraction and gets
  // the inexact message. 1e400 has the size of the long digit strings, but written with an
  // exponent it is named as out of range.
  const struct {
    InputValue value;
    std::string message;
  } cases[] = {
      {InputValue::floating(1e20), "x: must be at most 500, got 1e+20"},
      {raw("100000000000000000000"), "x: must be at most 500, got 1e+20"},
      {InputValue::text("100000000000000000000"), "x: must be at most 500, got 1e+20"},
      {InputValue::text("-100000000000000000000"), "x: must be at least 0, got -1e+20"},
      {InputValue::floating(9007199254740994.0), "x: must be at most 500, got 9.0072e+15"},
      {InputValue::text("2.5e20"), "x: must be at most 500, got 2.5e+20"},
      {InputValue::text(nines), "x: must be at most 500, got " + std::string(60, '9') + "\u2026"},
      {InputValue::text("-" + nines), "x: must be at least 0, got -" + std::string(59, '9') + "\u2026"},
      {InputValue::text("2.5"), "x: expected a whole number written exactly, got '2.5'"},
      {InputValue::text("1e400"), "x: 1e400 is beyond the floating-point range"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(spec, c.value), c.message) << input_plain_text(c.value);
}

TEST(CoerceBoolean, ReadsWordsAndDigits) {
  InputSpec spec = spec_of("boolean");
  EXPECT_EQ(as<bool>(typed(spec, InputValue::text(" Yes "))), true);
  EXPECT_EQ(as<bool>(typed(spec, InputValue::integer(0))), false);
  EXPECT_EQ(as<bool>(typed(spec, InputValue::integer(1))), true);
  EXPECT_EQ(as<bool>(typed(spec, InputValue::boolean(false))), false);
  // The integers 0 and 1 are accepted, but a floating 1.0 is not, even though it equals 1.
  EXPECT_EQ(refusal(spec, InputValue::floating(1.0)), "x: expected true or false, got 1.0");
  EXPECT_EQ(refusal(spec, InputValue::text("on")), "x: expected true or false, got 'on'");
}

TEST(CoerceChoice, MatchesIgnoringCaseAndGivesThePacksSpelling) {
  InputSpec spec = spec_of("choice");
  spec.choices = {"P", "PI", "PID"};
  // The blanks around the text are dropped before matching, and the result is the entry from
  // choices, not what was typed.
  EXPECT_EQ(as<std::string>(typed(spec, InputValue::text("  pid "))), "PID");
  EXPECT_EQ(refusal(spec, InputValue::text("PIDD")), "x: one of P, PI, PID; got 'PIDD'");
}

TEST(CoerceText, KeepsTheTextAndCountsCharacters) {
  InputSpec spec = spec_of("text");
  spec.max_length = 4;
  // Unlike the other types, text keeps its outer blanks, and they count towards the length: " ab "
  // is exactly 4.
  EXPECT_EQ(as<std::string>(typed(spec, InputValue::text(" ab "))), " ab ");
  // Four accented letters take eight bytes in UTF-8, so this passes only because characters are
  // counted.
  EXPECT_EQ(as<std::string>(typed(spec, InputValue::text("\u00E9\u00E9\u00E9\u00E9"))),
            "\u00E9\u00E9\u00E9\u00E9");
  EXPECT_EQ(refusal(spec, InputValue::text("abcde")), "x: allows at most 4 entries, got 5");
  EXPECT_EQ(refusal(spec, InputValue::floating(2.0)), "x: expected text, got 2.0");
}

TEST(CoerceInput, UnknownTypeIsRefusedByName) {
  // The refusal names the type and not the value, because the specification is at fault here: the
  // integer 1 would be fine for a known numeric type.
  EXPECT_EQ(refusal(spec_of("number"), InputValue::integer(1)), "x: unknown input type 'number'");
  EXPECT_EQ(refusal(spec_of("tensor"), InputValue::integer(1)), "x: unknown input type 'tensor'");
}

}  // namespace
}  // namespace ob::core
