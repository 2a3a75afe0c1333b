#pragma once
// A runtime result as one comparable text, so that math tests are tables: floats by their
// shortest round-trip digits (the sign of zero and NaN kept), errors by their debug text.

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace ob::rt {

inline std::string double_text(double x) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  return std::string(buffer, end);
}

// The texts of a float result, a complex result, a math domain error and an overflow.
inline std::string as_float(double x) {
  return "float " + double_text(x);
}
inline std::string as_complex(double re, double im) {
  return "complex " + double_text(re) + " " + double_text(im);
}
inline const std::string kDomain = "Value(\"math domain error\")";
inline const std::string kOverflow = "Overflow";

inline std::string result_text(const PyResult& result) {
  if (!result) return result.error().debug_text();
  const PyValue& v = result.value();
  switch (v.kind()) {
    case Kind::Float: return as_float(v.as_float());
    case Kind::Complex: return as_complex(v.real(), v.imag());
    case Kind::Int: return "int " + std::to_string(v.as_int());
    case Kind::BigInt: return "bigint " + v.as_bigint().get_str();
    case Kind::Bool: return v.as_bool() ? "bool True" : "bool False";
    case Kind::Tuple: {
      std::string text = "tuple";
      for (const PyValue& item : v.as_tuple()) text += " " + result_text(item);
      return text;
    }
    default: return "other";
  }
}

// One call of a module function by name (math.sqrt, cmath.exp, ...) and its result's text.
struct NamedCall {
  const char* name;
  PyValue argument;
  std::string expected;
};

inline void expect_module_calls(PyResult (*module_call)(std::string_view, const PyValue&),
                                const std::vector<NamedCall>& cases) {
  for (const NamedCall& k : cases) {
    EXPECT_EQ(result_text(module_call(k.name, k.argument)), k.expected)
        << k.name << "(" << result_text(k.argument) << ")";
  }
}

}  // namespace ob::rt
