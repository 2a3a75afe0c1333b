#include "numerics/pid_table.h"

#include <utility>

#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"

namespace ob::control {
namespace {

// A row of the ultimate-cycle table: Kp = kp Ku, Ti = ti Pu, Td = td Pu, 0 for an action the row
// lacks. The table's divisions are exact: Pu / 1.2 is 5/6 Pu.
struct UltimateCycleRow {
  rt::Rational kp, ti, td;
};

UltimateCycleRow ultimate_cycle_row(ControllerRow row) {
  switch (row) {
    case ControllerRow::P: return {rt::Rational(1, 2), 0, 0};
    case ControllerRow::PI: return {rt::Rational(9, 20), rt::Rational(5, 6), 0};
    case ControllerRow::PID: break;
  }
  return {rt::Rational(3, 5), rt::Rational(1, 2), rt::Rational(1, 8)};
}

// x^k for x not zero.
rt::Rational power(const rt::Rational& x, int k) {
  rt::Rational out = 1;
  for (int i = 0; i < (k < 0 ? -k : k); ++i) out *= x;
  return k < 0 ? rt::Rational(1 / out) : out;
}

}  // namespace

PyResult pid_gains_dict(const PyValue& Kp, const PyValue& Ti, const PyValue& Td) {
  // A rule without integral action passes Ti = 0.0: no division is made for it.
  PyValue Ki = PyValue::from_float(0.0);
  OB_TRY(bool integral, rt::value_lt(PyValue::from_int(0), Ti));
  if (integral) {
    OB_TRY(Ki, rt::value_truediv(Kp, Ti));
  }
  OB_TRY(PyValue Kd, rt::value_mul(Kp, Td));
  return tidy_result(rt::make_dict({{rt::make_str("Kp"), Kp},
                                    {rt::make_str("Ti"), Ti},
                                    {rt::make_str("Td"), Td},
                                    {rt::make_str("Ki"), std::move(Ki)},
                                    {rt::make_str("Kd"), std::move(Kd)}}));
}

std::array<UltimateProduct, 5> ultimate_cycle_products(ControllerRow controller) {
  const UltimateCycleRow row = ultimate_cycle_row(controller);
  const UltimateProduct Ki = row.ti == 0 ? UltimateProduct{} : UltimateProduct{row.kp / row.ti, 1, -1};
  return {UltimateProduct{row.kp, 1, 0}, UltimateProduct{row.ti, 0, 1}, UltimateProduct{row.td, 0, 1}, Ki,
          UltimateProduct{row.kp * row.td, 1, 1}};
}

rt::Rational product_value(const UltimateProduct& product, const rt::Rational& Ku, const rt::Rational& Pu) {
  if (product.factor == 0) return 0;
  return product.factor * power(Ku, product.ku_power) * power(Pu, product.pu_power);
}

}  // namespace ob::control
