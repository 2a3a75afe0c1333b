// The runtime's everyday operations next to the same work in plain C++. Each pair runs its
// plain version first; the runtime version reports "x_plain", its time per operation over
// the plain one's.

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/arithmetic.h"
#include "runtime/text_forms.h"
#include "runtime/value.h"

namespace {

using ob::rt::PyValue;
using Clock = std::chrono::steady_clock;

// Nanoseconds per iteration of each pair's plain version, from its latest run.
std::map<std::string, double>& plain_times() {
  // The map outlives each benchmark call. The library may call a body several times while it
  // settles the iteration count, and each call overwrites the pair's entry.
  static std::map<std::string, double> times;
  return times;
}

// The clock is read on entry, so the span runs from the caller's start to this call. 5000 ns over
// 1000 iterations gives 5.0, and zero iterations give 0.0 instead of a division by zero.
double nanoseconds_per_iteration(Clock::time_point start, const benchmark::State& state) {
  double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  return state.iterations() ? elapsed / static_cast<double>(state.iterations()) : 0.0;
}

void record_plain(const char* pair, Clock::time_point start, const benchmark::State& state) {
  plain_times()[pair] = nanoseconds_per_iteration(start, state);
}

// The pair string must match the one given to record_plain. If the plain version has not run, for
// instance because a filter left it out, the lookup inserts 0.0 and no counter is set. With 2 ns
// plain and 40 ns here, x_plain is 20.
void report_ratio(const char* pair, Clock::time_point start, benchmark::State& state) {
  double plain = plain_times()[pair];
  if (plain > 0.0) state.counters["x_plain"] = nanoseconds_per_iteration(start, state) / plain;
}

// Runs a pair's plain body, then its runtime body, as two registered benchmarks.
#define OB_PAIR(name)                                \
  void BM_##name##_Plain(benchmark::State& state);   \
  void BM_##name##_Runtime(benchmark::State& state); \
  BENCHMARK(BM_##name##_Plain);                      \
  BENCHMARK(BM_##name##_Runtime)

PyValue value_of(ob::rt::PyResult&& result) {
  return std::move(result).value();
}

// The seed is the digit repeated 200 times. Seed 3 ends in 33333 + 12345 = 45678 and seed 7 in
// 77777 + 12345 = 90122, so both stay at 200 digits; seed 9 would carry into a 201st.
ob::rt::BigInt two_hundred_digits(int seed) {
  ob::rt::BigInt v(std::string(200, static_cast<char>('0' + seed)));
  return v + 12345;
}

// acc = acc + step per iteration, both kept from being folded away: the plain type's + ...
template <class Number>
void plain_add_loop(benchmark::State& state, const char* pair, Number acc, Number step) {
  auto start = Clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(step);
    acc = acc + step;
    benchmark::DoNotOptimize(acc);
  }
  record_plain(pair, start, state);
}
// ... and acc = op(acc, operand) through the runtime.
void runtime_op_loop(benchmark::State& state, const char* pair,
                     ob::rt::PyResult (*op)(const PyValue&, const PyValue&), PyValue acc, PyValue operand) {
  auto start = Clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(operand);
    // Each result is the next left operand, so the operations form a chain. Replacing the old
    // value is part of the measured time.
    acc = value_of(op(acc, operand));
    benchmark::DoNotOptimize(acc);
  }
  report_ratio(pair, start, state);
}

// The macro declares and registers both bodies ahead of their definitions, plain first, because
// the ratio needs the plain time already recorded.
OB_PAIR(FloatAdd);
void BM_FloatAdd_Plain(benchmark::State& state) {
  plain_add_loop(state, "FloatAdd", 0.0, 0.5);
}
void BM_FloatAdd_Runtime(benchmark::State& state) {
  runtime_op_loop(state, "FloatAdd", ob::rt::value_add, PyValue::from_float(0.0), PyValue::from_float(0.5));
}

OB_PAIR(IntAdd);
void BM_IntAdd_Plain(benchmark::State& state) {
  // The type is spelled out because 0 and 3 would deduce int: a billion iterations reach
  // 3,000,000,000, past a 32-bit int but far inside 64 bits.
  plain_add_loop<std::int64_t>(state, "IntAdd", 0, 3);
}
void BM_IntAdd_Runtime(benchmark::State& state) {
  runtime_op_loop(state, "IntAdd", ob::rt::value_add, PyValue::from_int(0), PyValue::from_int(3));
}

OB_PAIR(BigIntMul200Digits);
void BM_BigIntMul200Digits_Plain(benchmark::State& state) {
  // The product lives outside the loop, so GMP can reuse its storage from one multiplication to
  // the next.
  ob::rt::BigInt a = two_hundred_digits(3), b = two_hundred_digits(7), product;
  auto start = Clock::now();
  for (auto _ : state) {
    mpz_mul(product.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    benchmark::DoNotOptimize(product.get_mpz_t()->_mp_d);
  }
  record_plain("BigIntMul200Digits", start, state);
}
void BM_BigIntMul200Digits_Runtime(benchmark::State& state) {
  PyValue a = PyValue::from_bigint(two_hundred_digits(3)), b = PyValue::from_bigint(two_hundred_digits(7));
  auto start = Clock::now();
  for (auto _ : state) {
    // The operands stay fixed, since feeding the product back would add about 200 digits per
    // iteration. Making and destroying the result value is timed too.
    PyValue product = value_of(ob::rt::value_mul(a, b));
    benchmark::DoNotOptimize(product);
  }
  report_ratio("BigIntMul200Digits", start, state);
}

OB_PAIR(FractionAdd);
void BM_FractionAdd_Plain(benchmark::State& state) {
  // GMP expects fractions in lowest terms, and both are. The sum is (2485 + 2486)/791 = 4971/791.
  ob::rt::Rational a(355, 113), b(22, 7), sum;
  auto start = Clock::now();
  for (auto _ : state) {
    mpq_add(sum.get_mpq_t(), a.get_mpq_t(), b.get_mpq_t());
    benchmark::DoNotOptimize(sum.get_mpq_t());
  }
  record_plain("FractionAdd", start, state);
}
void BM_FractionAdd_Runtime(benchmark::State& state) {
  PyValue a = PyValue::from_rational(ob::rt::Rational(355, 113));
  PyValue b = PyValue::from_rational(ob::rt::Rational(22, 7));
  auto start = Clock::now();
  for (auto _ : state) {
    PyValue sum = value_of(ob::rt::value_add(a, b));
    benchmark::DoNotOptimize(sum);
  }
  report_ratio("FractionAdd", start, state);
}

// Appends to a list that is emptied every 1024 items, as a procedure builds its rows.
constexpr std::size_t kListRun = 1024;

OB_PAIR(ListAppend);
void BM_ListAppend_Plain(benchmark::State& state) {
  std::vector<std::int64_t> list;
  std::int64_t i = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    // The test comes before the append, so the list holds 1 to 1024 items after each iteration,
    // and the 1025th append starts again at one.
    if (list.size() == kListRun) list = {};
    list.push_back(i++);
    benchmark::DoNotOptimize(list.data());
  }
  record_plain("ListAppend", start, state);
}
void BM_ListAppend_Runtime(benchmark::State& state) {
  PyValue list = ob::rt::make_list({});
  std::int64_t i = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    if (list.as_list().size() == kListRun) list = ob::rt::make_list({});
    // The append goes straight to the items, so the time covers making the int value and storing
    // it, with no method lookup by name.
    list.as_list().push_back(PyValue::from_int(i++));
    benchmark::DoNotOptimize(list.as_list().data());
  }
  report_ratio("ListAppend", start, state);
}

OB_PAIR(FloatRepr);
void BM_FloatRepr_Plain(benchmark::State& state) {
  // The sum is 0.30000000000000004, which needs 17 significant digits to read back exactly, so
  // this is a long case for shortest-form printing. The longest such text of a double has 24
  // characters, so 32 are enough.
  double x = 0.1 + 0.2;
  char text[32];
  auto start = Clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    auto end = std::to_chars(text, text + sizeof text, x).ptr;
    benchmark::DoNotOptimize(end);
  }
  record_plain("FloatRepr", start, state);
}
void BM_FloatRepr_Runtime(benchmark::State& state) {
  PyValue x = PyValue::from_float(0.1 + 0.2);
  auto start = Clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    std::string text = ob::rt::value_repr(x);
    benchmark::DoNotOptimize(text);
  }
  report_ratio("FloatRepr", start, state);
}

// Complex products and quotients: the root finder's inner loop is made of them. The plain side
// applies the same formula to two doubles per iteration.
template <class Step>
void plain_complex_loop(benchmark::State& state, const char* pair, Step step) {
  // 0.6 + 0.8i has modulus 1, as do the operands of both pairs, so the running value stays near
  // modulus 1 instead of growing or shrinking towards overflow or underflow.
  double re = 0.6, im = 0.8;
  auto start = Clock::now();
  for (auto _ : state) {
    step(re, im);
    benchmark::DoNotOptimize(re);
    benchmark::DoNotOptimize(im);
  }
  record_plain(pair, start, state);
}

OB_PAIR(ComplexMul);
void BM_ComplexMul_Plain(benchmark::State& state) {
  double br = 0.8, bi = 0.6;
  plain_complex_loop(state, "ComplexMul", [&](double& ar, double& ai) {
    benchmark::DoNotOptimize(br);
    // Both parts are computed before either is stored, as im still needs the old ar. The first
    // product is (0.48 - 0.48) + (0.64 + 0.36)i, about i.
    double re = ar * br - ai * bi, im = ai * br + ar * bi;
    ar = re;
    ai = im;
  });
}
void BM_ComplexMul_Runtime(benchmark::State& state) {
  runtime_op_loop(state, "ComplexMul", ob::rt::value_mul, PyValue::from_complex(0.6, 0.8),
                  PyValue::from_complex(0.8, 0.6));
}

OB_PAIR(ComplexDiv);
void BM_ComplexDiv_Plain(benchmark::State& state) {
  double c = 0.8, d = 0.6;
  plain_complex_loop(state, "ComplexDiv", [&](double& ar, double& ai) {
    benchmark::DoNotOptimize(c);
    // Dividing through by c avoids forming c*c + d*d. This form suits |c| >= |d|, which holds for
    // these constants: r = 0.75 and den = 1.25, so the first quotient is 0.96 + 0.28i.
    double r = d / c, den = c + d * r;
    double re = (ar + ai * r) / den, im = (ai - ar * r) / den;
    ar = re;
    ai = im;
  });
}
void BM_ComplexDiv_Runtime(benchmark::State& state) {
  // The operands equal the plain side's starting value and divisor, so both loops follow the same
  // sequence of quotients up to rounding.
  runtime_op_loop(state, "ComplexDiv", ob::rt::value_truediv, PyValue::from_complex(0.6, 0.8),
                  PyValue::from_complex(0.8, 0.6));
}

}  // namespace
