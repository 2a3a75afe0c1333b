#include "declared_procedures_source.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

namespace ob::assemble {
namespace {

// A C++ string literal of the bytes: printable ASCII as it is, everything else as a three-digit
// octal escape, which no following character can extend.
std::string string_literal(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
      literal += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      literal += escape;
    }
  }
  return literal + "\"";
}

// The shortest text that reads back as the same double, always with a point or an exponent.
std::string float_literal(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  std::string literal(text, end);
  if (literal.find_first_of(".e") == std::string::npos) literal += ".0";
  return literal;
}

// {name, when_absent, number, text}, as DeclaredInput orders its members.
std::string input_record(const AuthoredInput& input) {
  std::string when_absent = "Required";
  std::string number = "0.0";
  std::string text = "{}";
  if (input.when_absent && input.when_absent->is_string()) {
    when_absent = "Str";
    text = string_literal(input.when_absent->as_string());
  } else if (input.when_absent && input.when_absent->is_number()) {
    when_absent = "Float";
    number = float_literal(*input.when_absent->to_double());
  } else if (input.when_absent) {
    when_absent = "None";
  }
  return "{" + string_literal(input.symbol) + ", WhenAbsent::" + when_absent + ", " + number + ", " + text +
         "}";
}

// std::array, unlike a built-in array, may have no elements: a capability without inputs, a
// model without capabilities.
std::string array_definition(std::string_view type, std::string_view name,
                             const std::vector<std::string>& records) {
  std::string text = "\nconstexpr std::array<" + std::string(type) + ", " + std::to_string(records.size()) +
                     "> " + std::string(name) + "{{\n";
  for (const std::string& record : records) text += "    " + record + ",\n";
  return text + "}};\n";
}

}  // namespace

std::string declared_procedures_source(const AuthoredModel& model) {
  std::string source =
      "// Written by assemble-data from the capability files; edit those, not this.\n\n"
      "#include <array>\n\n"
      "#include \"framework/declared_procedures.h\"\n\n"
      "namespace ob::control {\n"
      "namespace {\n";
  std::vector<std::string> procedures;
  for (const Capability& capability : model.capabilities) {
    const std::string array = "kInputs" + std::to_string(procedures.size());
    std::vector<std::string> inputs;
    for (const AuthoredInput& input : capability.inputs) inputs.push_back(input_record(input));
    source += array_definition("DeclaredInput", array, inputs);
    procedures.push_back("{" + string_literal(capability.key) + ", " + array + "}");
  }
  source += array_definition("DeclaredProcedure", "kDeclaredProcedures", procedures);
  return source +
         "\n}  // namespace\n\n"
         "std::span<const DeclaredProcedure> declared_procedures() {\n"
         "  return kDeclaredProcedures;\n"
         "}\n\n"
         "}  // namespace ob::control\n";
}

}  // namespace ob::assemble
