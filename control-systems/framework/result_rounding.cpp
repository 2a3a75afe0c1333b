#include "framework/result_rounding.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "framework/runtime_values.h"
#include "runtime/arithmetic.h"
#include "runtime/format_spec.h"
#include "runtime/items.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyResult;
using rt::PyValue;

PyResult tidy_complex(const PyValue& z) {
  OB_TRY(PyValue imag, rt::value_imag(z));
  OB_TRY(PyValue im, round12(imag));
  OB_TRY(PyValue real, rt::value_real(z));
  OB_TRY(PyValue re, round12(real));
  if (is_zero(im)) return re;
  return rt::builtin_complex({std::move(re), std::move(im)});
}

PyResult tidy_items(const rt::ValueList& items) {
  rt::ValueList out;
  out.reserve(items.size());
  for (const PyValue& item : items) {
    OB_TRY(PyValue tidied, tidy_result(item));
    out.push_back(std::move(tidied));
  }
  return rt::make_list(std::move(out));
}

PyResult tidy_dict(const std::vector<rt::ValuePair>& pairs) {
  std::vector<rt::ValuePair> out;
  out.reserve(pairs.size());
  for (const auto& [key, value] : pairs) {
    OB_TRY(PyValue tidied, tidy_result(value));
    out.emplace_back(key, std::move(tidied));
  }
  return rt::make_dict(std::move(out));
}

// A finite double's 12 significant digits, correctly rounded as format(x, ".12g") rounds them,
// read back correctly rounded as float() reads them: the value the text path makes, without
// making the text a runtime value.
double twelve_digits(double x) {
  char text[32];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, x, std::chars_format::general, 12);
  double read = x;
  std::from_chars(text, written.ptr, read);
  return read;
}

}  // namespace

PyResult round12(const PyValue& x) {
  if (x.is(Kind::Float) && std::isfinite(x.as_float())) {
    return rt::value_add(PyValue::from_float(twelve_digits(x.as_float())), PyValue::from_float(0.0));
  }
  OB_TRY(PyValue text, rt::format_value(x, ".12g"));
  OB_TRY(PyValue f, rt::builtin_float(text));
  return rt::value_add(f, PyValue::from_float(0.0));
}

PyResult tidy_result(const PyValue& x) {
  switch (x.kind()) {
    case Kind::Float: return round12(x);
    case Kind::Complex: return tidy_complex(x);
    case Kind::List: return tidy_items(x.as_list());
    case Kind::Tuple: return tidy_items(x.as_tuple());
    case Kind::Dict: return tidy_dict(x.as_dict());
    default: return x;  // None, bool, str, exact numbers and every other kind stay as they are
  }
}

PyValue const_pi() {
  thread_local const PyValue pi = PyValue::from_float(3.141592653589793);
  return pi;
}

}  // namespace ob::control
