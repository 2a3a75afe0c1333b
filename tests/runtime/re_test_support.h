#pragma once
// Calling the re module the way runtime code does (compile, then a method of the pattern or of
// a match) and comparing the outcome with its expected repr or error.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "runtime/methods.h"
#include "runtime/re_module.h"
#include "runtime/text_forms.h"

namespace ob::rt::re_testing {

// A result's repr, or the error as "Kind: message".
inline std::string outcome_text(const PyResult& result) {
  if (result.ok()) return value_repr(result.value());
  return std::string(error_kind_name(result.error().kind)) + ": " + result.error().message;
}

inline std::string error_text(const PyError& error) {
  return std::string(error_kind_name(error.kind)) + ": " + error.message;
}

// pattern.method(args...), with the pattern compiled first.
inline PyResult call_pattern(std::string_view pattern, std::string_view method, const ValueList& args) {
  PyResult compiled = re_compile(pattern);
  if (!compiled.ok()) return compiled;
  return call_method(compiled.value(), method, args);
}

}  // namespace ob::rt::re_testing
