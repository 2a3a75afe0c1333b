#include "ask/written_root_locations.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "ask/written_complex_points.h"
#include "forms/input_json.h"

namespace ob::ask {
namespace {

using words::Token;

// The list input whose roots the capability's result `root` is ("pole" of den, "zero" of num),
// when that result is the root of positive imaginary part; null otherwise.
const char* polynomial_of_result(const core::ProcedureSpec& procedure, std::string_view root) {
  const bool gives =
      std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const core::OutputSpec& o) {
        return o.symbol == root && o.meaning.find("positive imaginary part") != std::string::npos;
      });
  if (!gives) return nullptr;
  return root == "pole" ? "den" : "num";
}

// The polynomial bound to `symbol` has the root z, within rounding of its coefficients.
bool has_root(const Binding& b, const char* symbol, std::complex<double> z) {
  const auto bound = b.bound.find(symbol);
  if (bound == b.bound.end()) return false;
  const json::Value list = forms::input_value_to_json(bound->second);
  if (!list.is_array() || list.items().size() < 2) return false;
  std::complex<double> value = 0.0;
  double scale = 0.0;
  for (const json::Value& entry : list.items()) {
    const std::optional<double> c = entry.to_double();
    if (!c) return false;
    value = value * z + *c;
    scale = scale * std::abs(z) + std::abs(*c);
  }
  return std::abs(value) <= 1e-9 * scale;
}

}  // namespace

bool names_root_location(const Binding& b, std::size_t name, std::size_t point) {
  if (!is_one_of(b.tokens[name].lower, {"pole", "zero"}) ||
      polynomial_of_result(b.procedure, b.tokens[name].lower) == nullptr)
    return false;
  const std::optional<WrittenComplex> written = read_written_complex(b.tokens, point);
  return written && written->im > 0.0;
}

void take_written_root_locations(Binding& b) {
  for (std::size_t t = 1; t < b.tokens.size(); ++t) {
    const std::size_t name = b.tokens[t - 1].lower == "at" && t >= 2 ? t - 2 : t - 1;
    if (b.used[t] || !is_one_of(b.tokens[name].lower, {"pole", "zero"})) continue;
    const char* polynomial = polynomial_of_result(b.procedure, b.tokens[name].lower);
    const std::optional<WrittenComplex> point = read_written_complex(b.tokens, t);
    if (polynomial == nullptr || !point || point->im <= 0.0 ||
        !has_root(b, polynomial, std::complex<double>(point->re, point->im)))
      continue;
    b.take(t, point->end);
  }
}

}  // namespace ob::ask
