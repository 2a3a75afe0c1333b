#pragma once
// Reading the golden files that tests/oracles/ writes from CPython (the line format is described
// in tests/oracles/golden_format.py) and checking the runtime against them, line by line.
// Each golden test names the functions its files use and how to run them.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace ob::rt::golden {

// What a case produced: the text of its result, or its error.
struct Outcome {
  bool ok = true;
  std::string text;  // the result's text, or the error kind's name
  std::string message;

  static Outcome of_text(std::string text);
  static Outcome of_error(const PyError& error);
  static Outcome of_result(const PyResult& result);  // the repr of the value
};

// A case's operands: the runtime values and the plain texts, each in the order of the line.
struct Operands {
  std::vector<PyValue> values;
  std::vector<std::string_view> texts;
};

struct Function {
  // One letter per operand: 'v' a runtime value, 't' a plain text.
  std::string_view operands;
  // The outcome, or nothing when the operands do not suit the function (a broken line).
  std::function<std::optional<Outcome>(const Operands&)> run;
};

using Functions = std::map<std::string_view, Function>;

// A function of two runtime values whose outcome is the repr of its result.
Function binary(PyResult (*function)(const PyValue&, const PyValue&));

// Checks every case of the golden file with the named functions (gtest expectations).
void expect_file_matches(const char* file_name, const Functions& functions);

// The file names of a parameterised golden test, shown without their extension.
std::string test_name(const char* file_name);

}  // namespace ob::rt::golden
