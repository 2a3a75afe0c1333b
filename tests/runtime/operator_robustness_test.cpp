// Random values of every kind the runtime makes, through every operator, comparison, text form,
// item access, builtin and method: nothing may crash or hang, every failure is a PyError with
// the message its kind promises, and every value that comes back keeps the runtime's invariants
// (valid UTF-8 strs, canonical fractions, big ints only beyond 64 bits, JSON that reads back).
// The generator is seeded: a failure names the operation and operands that reproduce it.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"
#include "robustness_dice.h"
#include "runtime/arithmetic.h"
#include "runtime/cmath_module.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/format_spec.h"
#include "runtime/fraction.h"
#include "runtime/int_text.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/math_module.h"
#include "runtime/methods.h"
#include "runtime/number_builtins.h"
#include "runtime/power.h"
#include "runtime/text_forms.h"
#include "symbolic/canonical.h"
#include "symbolic/expr_value.h"
#include "symbolic/functions.h"
#include "symbolic/powers.h"
#include "test_values.h"
#include "thread_cpu_clock.h"

namespace ob::rt {
namespace operator_robustness_test {

using namespace test_values;

using ob::testing::Dice;

// Seeds the one Dice that every draw in the test goes through. Since operands, names and arguments
// share that stream, changing a list, a percentage or the order of draws gives the same seed a
// different sequence from that point on.
constexpr std::uint64_t kSeed = 7340033;
// Each round runs every entry of operations() once on freshly drawn operands, so the number of
// operations tried is this times the table's size, times robustness_scale().
constexpr int kRounds = 1000;
// A hang guard. An operation that runs away (unbounded exact work, a result past the runtime's
// size limits built anyway) takes seconds to hours; the largest ones the runtime accepts (a field
// 1048576 wide, the factorial of 65536) take up to about 40 ms, the first in a fresh process
// longest as their memory is first touched. A second, a request's whole budget, tells the two
// apart on a machine several times slower.
constexpr auto kOperationTimeLimit = std::chrono::seconds(1) * ob::testing::kTimeBoundFactor;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// Edges rather than typical values: both ends of the 64-bit range and their inner neighbours,
// where adding or negating overflows. For instance, negating kMin64 gives 2^63, which needs a big
// int. 2^53 is where doubles stop holding every integer.
const std::vector<std::int64_t>& small_ints() {
  static const std::vector<std::int64_t> ints = {
      0,    1,    -1,    2,      3,      -3,         7,          10,       64,          100,
      -100, 1000, 65536, kMax64, kMin64, kMax64 - 1, kMin64 + 1, 1L << 53, -(1L << 31), 4300};
  return ints;
}

// Both zeros, both infinities, NaN, the smallest subnormals (5e-324) and values near the top of
// the range, where 1e308 * 1000 overflows to infinity. 9007199254740993.0 is 2^53 + 1, which no
// double holds, so the literal itself is rounded to 9007199254740992.
const std::vector<double>& floats() {
  static const std::vector<double> xs = {0.0,     -0.0, 0.5,    -1.5,   1e308, -1e308, 5e-324,
                                         -5e-324, kInf, -kInf,  kNaN,   0.1,   1e16,   9007199254740993.0,
                                         3.0,     -2.0, 1e-300, 2.5e15, 1e22,  -7.25,  4294967296.0};
  return xs;
}

const std::vector<std::string>& texts() {
  // clang-format off
  static const std::vector<std::string> ts = {
      "", "a", "abc", "\u00e9", "\u4e2d\u6587", "\U0001F600x", "e\u0301", " 3.5 ", "12", "-7", "1_000",
      "nan", "-inf", "0x1f", "1e5", "\u0130", "\u00df", "A b C", "  ", "\t\n", "a,b,,c", "{}", "{0}", "%s",
      "\xef\xbf\xbd", "\u0661\u0662", "1/3", "3+4j", std::string(1, '\0'), std::string(300, 'x')};
  // clang-format on
  return ts;
}

// Mostly separators, fill characters and affixes for argument(). The entries take one to four
// UTF-8 bytes per character, so code that counts bytes where it should count characters shows up.
const std::vector<std::string>& short_texts() {
  static const std::vector<std::string> ts = {"",       " ",      "a",          "ab",  ",",
                                              "\u00e9", "\u4e2d", "\U0001F600", "xyz", "0"};
  return ts;
}

// Draws random operands from the shared dice. One maker lives for one round and gathers in made_
// the containers that need their cycles broken, so the round must read made() before the maker
// goes away.
class ValueMaker {
 public:
  // Keeps a reference, so the dice must outlive the maker; the draws made here also advance the
  // caller's sequence.
  explicit ValueMaker(Dice& dice) : dice_(dice) {}

  // One numeric value of any kind. Plain ints fill two of the eight cases and so come up twice as
  // often as each other kind.
  PyValue number() {
    switch (dice_.below(8)) {
      case 0: return PyValue::from_bool(dice_.percent(50));
      case 1:
      case 2: return PyValue::from_int(dice_.pick(small_ints()));
      case 3: return big_int();
      case 4: return PyValue::from_float(dice_.pick(floats()));
      case 5: return PyValue::from_complex(dice_.pick(floats()), dice_.pick(floats()));
      case 6: return symbolic();
      default: return fraction();
    }
  }

  // Any value, nested at most two containers deep through items() and dict(). At depth 2 the draw
  // is limited to choices 0 to 8, which are None, numbers and strs, so the recursion ends: a list
  // at depth 0 may hold a list at depth 1, whose items are all scalars. Numbers take five choices,
  // which is a third of the draws at the top.
  PyValue any(int depth = 0) {
    const std::size_t choice = dice_.below(depth >= 2 ? 9 : 15);
    switch (choice) {
      case 0: return PyValue::none();
      case 1:
      case 2:
      case 3:
      case 4:
      case 5: return number();
      case 6:
      case 7:
      case 8: return make_str(dice_.pick(texts()));
      case 9: return make_list(items(depth));
      case 10: return make_tuple(items(depth));
      case 11: return dict(depth);
      case 12: return set();
      case 13: return self_containing();
      default: return number_list();
    }
  }

  // What a method is usually given: a small or huge count, a short str, None, a list of strs, a
  // translation table.
  PyValue argument() {
    // The 64-bit extremes are here because a method that adds a count to a length, or negates it,
    // would overflow on them.
    static const std::vector<std::int64_t> counts = {-5, -1, 0, 1, 2, 3, 4, 7, 12, 40, kMax64, kMin64};
    switch (dice_.below(6)) {
      case 0:
      case 1: return PyValue::from_int(dice_.pick(counts));
      case 2: return make_str(dice_.pick(short_texts()));
      case 3: return PyValue::none();
      case 4: return make_list({make_str("a"), make_str(dice_.pick(texts()))});
      default:
        return make_dict({{PyValue::from_int(97), make_str(dice_.pick(texts()))},
                          {PyValue::from_int(0x4e2d), PyValue::none()}});
    }
  }

  // Values made here that may hold themselves; their items are dropped at the end of a round so
  // that the reference counts can free them.
  std::vector<PyValue>& made() { return made_; }

 private:
  // Values around and far past the 64-bit edge: 2^63 is one above kMax64, -2^63 is kMin64 itself,
  // and -9223372036854775809 is one below it. 2^1100 and -2^4000 are also beyond the largest
  // double, so turning them into a float cannot give a finite result.
  PyValue big_int() {
    static const std::vector<PyValue> bigs = {big(pow2(63)),
                                              big(-pow2(63)),
                                              big(pow2(64)),
                                              big(pow2(200)),
                                              big(pow2(1100)),
                                              big(-pow2(4000)),
                                              big("-9223372036854775809"),
                                              big("100000000000000000000000000000"),
                                              big("12345678901234567890123")};
    return dice_.pick(bigs);
  }

  // Numbers that compare equal across kinds, and NaNs, for the orderings and the hashing by value.
  PyValue number_list() {
    // 1, 1.0, True, 1+0j and the fraction 1/1 are all equal as numbers but differ in kind, as are
    // -0.0 and 0. The entries are scalars and must stay so: the list is static, and break_cycles
    // would empty a container stored here after its first use.
    static const std::vector<PyValue> tricky = {PyValue::from_int(1),
                                                PyValue::from_float(1.0),
                                                PyValue::from_bool(true),
                                                PyValue::from_float(kNaN),
                                                PyValue::from_complex(1.0, 0.0),
                                                PyValue::from_rational(Rational(1)),
                                                PyValue::from_float(-0.0),
                                                PyValue::from_int(0),
                                                big(pow2(64))};
    ValueList items;
    // Zero to five picks with repeats allowed, so empty lists and duplicates of the same value,
    // NaN included, both occur.
    const std::size_t count = dice_.below(6);
    for (std::size_t i = 0; i < count; ++i) items.push_back(dice_.pick(tricky));
    return dice_.percent(70) ? make_list(std::move(items)) : make_tuple(std::move(items));
  }

  // Expressions and polynomials: symbols, roots, constants, the undefined values, a Poly with
  // rational and one with expression coefficients.
  PyValue symbolic() {
    using namespace ob::sym;
    // Expressions are built through the symbolic helpers, while the last two cases make
    // polynomials: one with the rational coefficients 1, -2 and 1/3, the other with its rational
    // list empty and the expression coefficients 1 and sqrt(2).
    const Expr x = Expr::symbol("x");
    switch (dice_.below(8)) {
      case 0: return make_expr_value(x);
      case 1: return make_expr_value(expr_add2(x, Expr::integer(1)));
      case 2: return make_expr_value(sym_sqrt(Expr::integer(2)));
      case 3: return make_expr_value(make_mul_pair(Expr::integer(2), Expr::pi()));
      case 4: return make_expr_value(dice_.percent(50) ? Expr::complex_infinity() : Expr::nan());
      case 5: return make_expr_value(make_func(FuncKind::Sin, make_pow(x, Expr::integer(2))));
      case 6: return poly_to_value(poly_new({Rational(1), Rational(-2), Rational(1, 3)}, "x"));
      default: return poly_to_value(Poly{{}, "x", ExprList{Expr::integer(1), sym_sqrt(Expr::integer(2))}});
    }
  }

  PyValue fraction() {
    // Each pair is already in lowest terms with a positive denominator, and a new pair must be
    // too, because nothing here calls canonicalize and value_fault reports a fraction that is not
    // canonical. 9223372036854775808 is 2^63, so that denominator no longer fits a signed 64-bit
    // integer.
    static const std::vector<std::pair<const char*, const char*>> ratios = {
        {"1", "3"},
        {"-7", "2"},
        {"22", "7"},
        {"1", "9223372036854775808"},
        {"340282366920938463463374607431768211457", "3"},
        {"-1", "1000000000000000000000"},
        {"5", "4"}};
    const auto& [numerator, denominator] = dice_.pick(ratios);
    return PyValue::from_rational(Rational(BigInt(numerator), BigInt(denominator)));
  }

  // Zero to four values, each made one level deeper; passing depth + 1 is what lets any() stop
  // nesting.
  ValueList items(int depth) {
    ValueList list;
    const std::size_t count = dice_.below(5);
    for (std::size_t i = 0; i < count; ++i) list.push_back(any(depth + 1));
    return list;
  }

  // Keys of one kind that compare reliably, made distinct under value_eq.
  PyValue dict(int depth) {
    // Entry i has either the letter 'a' + i or the int i - 1 as its key, so three entries draw
    // from "a" or -1, "b" or 0, and "c" or 1. No two can be equal, which matters because the pairs
    // go to make_dict as they are.
    std::vector<ValuePair> pairs;
    const std::size_t count = dice_.below(4);
    for (std::size_t i = 0; i < count; ++i) {
      PyValue key = dice_.percent(50) ? make_str(std::string(1, static_cast<char>('a' + i)))
                                      : PyValue::from_int(static_cast<std::int64_t>(i) - 1);
      pairs.emplace_back(std::move(key), any(depth + 1));
    }
    // Remembered even when nested, since a later operation may take this dict out of its parent or
    // store something in it, and it might then no longer be reachable from the operands.
    return remember(make_dict(std::move(pairs)));
  }

  // The ints 0, 3, 6 in order, up to three of them, and perhaps one str. The members are distinct
  // by construction, and the occasional str mixes kinds that have no order between them.
  PyValue set() {
    ValueList members;
    const std::size_t count = dice_.below(4);
    for (std::size_t i = 0; i < count; ++i)
      members.push_back(PyValue::from_int(static_cast<std::int64_t>(i * 3)));
    if (dice_.percent(50)) members.push_back(make_str("s"));
    return make_set(std::move(members));
  }

  // Makes [1, itself] or {"k": 1, "self": itself}. The value is built first and a second handle to
  // the same payload is then put inside it, so its reference count cannot fall to zero until
  // break_cycles empties it. Anything that walks values, such as repr, output or equality, has to
  // end on these.
  PyValue self_containing() {
    if (dice_.percent(50)) {
      PyValue list = make_list({PyValue::from_int(1)});
      list.as_list().push_back(list);
      return remember(list);
    }
    PyValue dict = make_dict({{make_str("k"), PyValue::from_int(1)}});
    dict.as_dict().emplace_back(make_str("self"), dict);
    return remember(dict);
  }

  // Keeps a second handle to the same payload, so the container is still reachable at the end of
  // the round even if every other reference to it has gone.
  PyValue remember(PyValue value) {
    made_.push_back(value);
    return value;
  }

  // Shared with the test loop, not owned.
  Dice& dice_;
  // Handles to the containers made by dict() and self_containing(), duplicates of nothing else;
  // the round adds them to the roots given to break_cycles.
  std::vector<PyValue> made_;
};

// Drops every container's items reachable from the values, so that cycles among them free.
void break_cycles(const std::vector<PyValue>& roots) {
  // Payloads already emptied. Without it a list that holds itself would be visited without end.
  // Values without a payload have nothing to release and are skipped.
  std::unordered_set<const Payload*> seen;
  std::function<void(const PyValue&)> visit = [&](const PyValue& value) {
    const Payload* payload = value.payload();
    if (payload == nullptr || !seen.insert(payload).second) return;
    // Takes the items out before going further, so the container is already empty when a cycle
    // leads back to it. The local list keeps the children alive while they are visited and drops
    // them on return, which is when the reference counts fall. Every container reached this way is
    // left empty, so nothing reachable from the roots may be used afterwards.
    ValueList children;
    switch (value.kind()) {
      case Kind::List: children.swap(value.as_list()); break;
      case Kind::Tuple: children.swap(value.payload_as<TuplePayload>().items); break;
      case Kind::Set: children.swap(value.as_set()); break;
      case Kind::Dict:
        for (ValuePair& pair : value.as_dict()) {
          children.push_back(std::move(pair.first));
          children.push_back(std::move(pair.second));
        }
        // The pairs left behind have been moved from; clearing removes them so that the dict is
        // really empty.
        value.as_dict().clear();
        break;
      default: return;
    }
    for (const PyValue& child : children) visit(child);
  };
  for (const PyValue& root : roots) visit(root);
}

// Strict decoder: besides the byte pattern it rejects overlong forms, surrogates and code points
// past U+10FFFF. For example C3 A9 has the lead bits 3, and 3 << 6 | 0x29 gives U+00E9. An empty
// text is valid.
bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      length = 4;
      c = lead & 0x07;
    } else {
      // Reached by a continuation byte in lead position, by C0 and C1, which could only start
      // overlong forms of ASCII, and by F5 and above, which would encode values past U+10FFFF.
      return false;
    }
    // A sequence cut off by the end of the text. It must be tested before the loop below reads the
    // continuation bytes.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // E0 80 80 has the right byte pattern but decodes to 0, which is below 0x800 and so overlong.
    // Two-byte forms need no such test, because a lead of at least C2 already gives 0x80 or more.
    if ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
        (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
      return false;
    i += length;
  }
  return true;
}

// What breaks an invariant of the runtime's values inside `value`, or the empty text.
std::string value_fault(const PyValue& value, std::unordered_set<const Payload*>& seen) {
  // A payload seen before counts as faultless here: it was checked, or is being checked further up
  // the recursion. That ends the walk on values that hold themselves and checks shared items once.
  // The caller passes an empty set for each new value.
  if (const Payload* payload = value.payload(); payload != nullptr && !seen.insert(payload).second) return "";
  switch (value.kind()) {
    case Kind::Str: return valid_utf8(value.as_str()) ? "" : "a str that is not valid UTF-8";
    // An int that fits 64 bits must be stored as a plain int, so a big int small enough to fit
    // means an operation forgot to shrink its result, as 2^64 - 2^64 would if it stayed big.
    case Kind::BigInt: return value.as_bigint().fits_slong_p() ? "a big int that fits 64 bits" : "";
    case Kind::Fraction: {
      // Works on a copy so that the check cannot repair the value it inspects. A stored 2/4
      // becomes 1/2 in the copy, and the two then differ.
      Rational copy = value.as_fraction();
      copy.canonicalize();
      if (copy != value.as_fraction() || sgn(value.as_fraction().get_den()) <= 0)
        return "a fraction not in lowest terms";
      return "";
    }
    case Kind::List:
    case Kind::Tuple:
    case Kind::Set: {
      const ValueList& items = value.is(Kind::List)    ? value.as_list()
                               : value.is(Kind::Tuple) ? value.as_tuple()
                                                       : value.as_set();
      for (const PyValue& item : items)
        if (std::string fault = value_fault(item, seen); !fault.empty()) return fault;
      return "";
    }
    case Kind::Dict:
      for (const ValuePair& pair : value.as_dict()) {
        if (std::string fault = value_fault(pair.first, seen); !fault.empty()) return fault;
        if (std::string fault = value_fault(pair.second, seen); !fault.empty()) return fault;
      }
      return "";
    default: return "";
  }
}

std::string error_fault(const PyError& error) {
  // Equal flags mean a fault in both directions: a kind that carries a message but came without
  // one (true == true), or a kind that has none but came with one (false == false).
  if (error_kind_has_message(error.kind) == error.message.empty())
    return std::string("a ") + error_kind_name(error.kind) + " error whose message is wrongly " +
           (error.message.empty() ? "empty" : "present");
  return valid_utf8(error.message) ? "" : "an error message that is not valid UTF-8";
}

template <class T>
std::string result_fault(const Result<T>& result) {
  // An error is an accepted outcome as long as it is well formed. Only PyValue results are walked
  // for broken invariants; for a bool or an int there is nothing further to check.
  if (!result.ok()) return error_fault(result.error());
  if constexpr (std::is_same_v<T, PyValue>) {
    std::unordered_set<const Payload*> seen;
    return value_fault(result.value(), seen);
  }
  return "";
}

// Writes the value out as JSON and parses the text again. It checks only that the text reads back,
// not that it stands for the same value. The excerpt is cut to 200 bytes to keep the report short.
std::string output_fault(const PyValue& value) {
  const std::string text = json::write(value_to_output(value));
  if (!json::read(text, nullptr, 100000))
    return "value_to_output wrote text that is not JSON: " + text.substr(0, 200);
  return "";
}

// value_repr gives a plain string and no error, so the checks are that it returns at all, also for
// values that hold themselves, and that its text is valid.
std::string repr_fault(const PyValue& value) {
  const std::string text = value_repr(value);
  return valid_utf8(text) ? "" : "a repr that is not valid UTF-8";
}

// One row of the test table. `run` returns the fault it found, or the empty text, and appends to
// its last parameter any value that might be part of a cycle, so that the round can free it.
struct Operation {
  const char* name;
  int arity;  // operands drawn from the value maker; extra arguments come from the dice
  // Operands arrive as handles, so an operation that changes a list in place changes the caller's
  // operand as well.
  std::function<std::string(Dice&, ValueMaker&, const ValueList&, std::vector<PyValue>&)> run;
};

// Wraps a two-operand function that returns some Result<T>. Only PyResult values are kept for
// break_cycles, since the other result types used here hold no containers.
template <class F>
Operation binary(const char* name, F f) {
  return {name, 2, [f](Dice&, ValueMaker&, const ValueList& v, std::vector<PyValue>& kept) {
            auto result = f(v[0], v[1]);
            if constexpr (std::is_same_v<decltype(result), PyResult>)
              if (result.ok()) kept.push_back(result.value());
            return result_fault(result);
          }};
}

// The one-operand counterpart of binary(), with the same rules on results.
template <class F>
Operation unary(const char* name, F f) {
  return {name, 1, [f](Dice&, ValueMaker&, const ValueList& v, std::vector<PyValue>& kept) {
            auto result = f(v[0]);
            if constexpr (std::is_same_v<decltype(result), PyResult>)
              if (result.ok()) kept.push_back(result.value());
            return result_fault(result);
          }};
}

// a op b and b op a: the same value or the same error, for operators that commute on numbers.
template <class F>
Operation commuting(const char* name, F f) {
  // The arity is 0 because the operands must be numbers, while the test loop draws from any():
  // list + list does not commute. The loop therefore has no operands to print, and the message
  // below names them itself.
  return {name, 0, [f](Dice&, ValueMaker& maker, const ValueList&, std::vector<PyValue>&) -> std::string {
            const PyValue a = maker.number();
            const PyValue b = maker.number();
            const PyResult ab = f(a, b);
            const PyResult ba = f(b, a);
            // Results are compared by repr, not by value: a NaN is not equal to itself yet has the
            // same text both ways. Both orders must also agree on failing, and then with equal
            // errors.
            const bool same =
                ab.ok() == ba.ok() &&
                (ab.ok() ? value_repr(ab.value()) == value_repr(ba.value()) : ab.error() == ba.error());
            if (same) return result_fault(ab);
            return "not commutative for " + value_repr(a) + " and " + value_repr(b) + ": " +
                   (ab.ok() ? value_repr(ab.value()) : ab.error().debug_text()) + " against " +
                   (ba.ok() ? value_repr(ba.value()) : ba.error().debug_text());
          }};
}

// One slice part, left out in 30 percent of draws. The same list serves start, stop and step, so a
// step of 0 and steps at the 64-bit extremes occur too.
std::optional<std::int64_t> slice_bound(Dice& dice) {
  static const std::vector<std::int64_t> bounds = {0, 1, -1, 2, -3, 5, 100, -100, kMax64, kMin64};
  if (dice.percent(30)) return std::nullopt;
  return dice.pick(bounds);
}

// The name is drawn independently of the receiver, so a str may be asked to "append" and an int to
// "zfill"; such a call still has to end in a value or a well-formed PyError.
const std::vector<std::string>& method_names() {
  // clang-format off
  static const std::vector<std::string> names = {
      "conjugate", "index", "count", "append", "extend", "insert", "pop", "popleft", "remove", "discard",
      "add", "update", "reverse", "clear", "copy", "get", "keys", "values", "items", "union",
      "intersection", "intersection_update", "difference", "difference_update", "symmetric_difference",
      "issubset", "issuperset", "isdisjoint", "join", "find", "upper", "lower", "title", "strip", "split",
      "zfill", "ljust", "rjust", "lstrip", "rstrip", "center", "replace", "isdigit", "isascii", "isalpha",
      "isupper", "islower", "isspace", "endswith", "startswith", "translate", "sort", "format", "",
      "__add__", "\u00e9", "APPEND", "width", "subs", "diff", "evalf", "expand", "integrate", "has", "as_expr",
      "degree", "eval", "monic", "sqf_list", "sqf_part"};
  // clang-format on
  return names;
}

// Shared by math_call and cmath_call, so each module is also asked for functions that belong to
// the other, besides "nope" and the empty name.
const std::vector<std::string>& function_names() {
  static const std::vector<std::string> names = {
      "acos",    "acosh", "asin",   "asinh", "atan",  "atanh", "ceil",  "cos",     "cosh",
      "degrees", "erf",   "erfc",   "exp",   "expm1", "fabs",  "floor", "gamma",   "isfinite",
      "isinf",   "isnan", "lgamma", "log",   "log10", "log1p", "log2",  "radians", "sin",
      "sinh",    "sqrt",  "tan",    "tanh",  "trunc", "phase", "polar", "nope",    ""};
  return names;
}

// Whole specs, some of them malformed or oversized: 99999999999 and the precision 9999999999 both
// exceed 32 bits, so a parser that gathers digits in an int would overflow.
const std::vector<std::string>& format_specs() {
  static const std::vector<std::string> specs = {
      "",       "d",           ".3f",          "e",    "g",        ",",        "_x",   ">10",
      "^+9.2%", "#b",          "010.4",        ".0f",  "n",        "s",        "c",    "x<5",
      ".500f",  "99999999999", ".9999999999f", "z.2f", "=+20,.3e", "\u00e9^7", ".-1f", "%"};
  return specs;
}

// A spec built from the mini-language's parts, each present or not.
std::string format_spec(Dice& dice) {
  static const std::vector<std::string> fills = {"", "", "*", "\u00e9", "0", "{"};
  static const std::vector<std::string> aligns = {"", "<", ">", "^", "="};
  static const std::vector<std::string> signs = {"", "+", "-", " "};
  // Used for both width and precision. The values sit on either side of limits: 65535 and 65536,
  // then 1048576, the widest field accepted, and one more. 18446744073709551616 is 2^64, too large
  // for any 64-bit integer.
  static const std::vector<std::string> numbers = {
      "", "", "0", "1", "7", "20", "300", "1048576", "1048577", "65535", "65536", "18446744073709551616"};
  static const std::vector<std::string> types = {"",  "b", "c", "d", "e", "E", "f", "F", "g",
                                                 "G", "n", "o", "s", "x", "X", "%", "r", "q"};
  std::string spec = dice.pick(fills).empty() ? "" : dice.pick(fills) + dice.pick(aligns).substr(0, 1) + "<";
  spec += dice.pick(aligns) + dice.pick(signs);
  if (dice.percent(10)) spec += "z";
  if (dice.percent(20)) spec += "#";
  if (dice.percent(20)) spec += "0";
  spec += dice.pick(numbers);
  if (dice.percent(20)) spec += dice.percent(50) ? "," : "_";
  if (dice.percent(40)) spec += "." + dice.pick(numbers);
  return spec + dice.pick(types);
}

// A key function: identity, a failing one, or one that returns unorderable values.
PyValue key_function(Dice& dice) {
  // The failing function is not called for an empty input, so a sort with it can still succeed;
  // otherwise its error must come out as an ordinary PyError that passes error_fault.
  switch (dice.below(3)) {
    case 0: return make_function([](const ValueList& args) -> PyResult { return args.at(0); });
    case 1: return make_function([](const ValueList&) -> PyResult { return PyError::value("key refused"); });
    default:
      return make_function([](const ValueList& args) -> PyResult {
        return make_tuple({args.at(0), PyValue::none()});
      });
  }
}

// Builds the table in a fixed order, which is part of what a seed reproduces: a row added or moved
// shifts all later draws. Lambdas adapt functions that return a bare bool or take a list of
// arguments. "setitem" stores the container in itself (a[b] = a), so even plain operands can
// become cyclic during a round.
std::vector<Operation> operations() {
  std::vector<Operation> ops = {
      binary("+", value_add),
      binary("-", value_sub),
      binary("*", value_mul),
      binary("/", value_truediv),
      binary("**", value_pow),
      binary("//", value_floordiv),
      binary("%", value_mod),
      binary("+=", value_iadd),
      binary("<", value_lt),
      binary("<=", value_le),
      binary("cmp", [](const PyValue& a, const PyValue& b) { return value_cmp_order(a, b); }),
      binary("==", [](const PyValue& a, const PyValue& b) { return Result<bool>(value_eq(a, b)); }),
      binary("is", [](const PyValue& a, const PyValue& b) { return Result<bool>(value_is(a, b)); }),
      binary("in", value_contains),
      binary("getitem", value_getitem),
      binary("atan2", math_atan2),
      binary("hypot", math_hypot),
      binary("fmod", math_fmod),
      binary("zip", builtin_zip),
      binary("min",
             [](const PyValue& a, const PyValue& b) {
               return builtin_min_max({a, b}, false);
             }),
      binary("max",
             [](const PyValue& a, const PyValue& b) {
               return builtin_min_max({a, b}, true);
             }),
      binary("sum", [](const PyValue& a, const PyValue& b) { return builtin_sum(a, b); }),
      binary("complex",
             [](const PyValue& a, const PyValue& b) {
               return builtin_complex({a, b});
             }),
      binary("Fraction",
             [](const PyValue& a, const PyValue& b) {
               return builtin_fraction({a, b});
             }),
      binary("setitem", [](const PyValue& a, const PyValue& b) { return value_setitem(a, b, a); }),
      commuting("a + b", value_add),
      commuting("a * b", value_mul),
      commuting(
          "a == b",
          [](const PyValue& a, const PyValue& b) -> PyResult { return PyValue::from_bool(value_eq(a, b)); }),
      unary("neg", value_neg),
      unary("abs", builtin_abs),
      unary("int", builtin_int),
      unary("float", builtin_float),
      unary("len", builtin_len),
      unary("real", value_real),
      unary("imag", value_imag),
      unary("factorial", math_factorial),
      unary("enumerate", builtin_enumerate),
      unary("min1", [](const PyValue& a) { return builtin_min_max({a}, false); }),
      unary("sum1", [](const PyValue& a) { return builtin_sum(a, std::nullopt); }),
      unary("complex1", [](const PyValue& a) { return builtin_complex({a}); }),
      unary("Fraction1", [](const PyValue& a) { return builtin_fraction({a}); }),
      unary("to_float", value_to_float),
      unary("to_i64", value_to_i64),
      unary("to_list", value_to_list),
      unary("sort", [](const PyValue& a) { return list_sort(a, std::nullopt); }),
      unary("distinct",
            [](const PyValue& a) -> PyResult {
              // A value that cannot be turned into a list leaves here with its error, which
              // result_fault then checks like any other.
              OB_TRY(ValueList items, value_to_list(a));
              return make_list(distinct_values(std::move(items)));
            }),
      unary("iter",
            [](const PyValue& a) -> PyResult {
              OB_TRY(PyIter iteration, value_iter(a));
              // Counts at most 1000 items, so a very long iteration does not turn into a
              // time-limit failure.
              std::size_t count = 0;
              while (iteration.next() && count < 1000) ++count;
              return PyValue::from_int(static_cast<std::int64_t>(count));
            }),
      unary("truthy", [](const PyValue& a) { return Result<bool>(value_truthy(a)); }),
      unary("to_complex", [](const PyValue& a) { return Result<bool>(value_to_complex(a).has_value()); }),
  };
  ops.push_back({"repr", 1, [](Dice&, ValueMaker&, const ValueList& v, std::vector<PyValue>&) {
                   return repr_fault(v[0]);
                 }});
  ops.push_back({"value_to_output", 1, [](Dice&, ValueMaker&, const ValueList& v, std::vector<PyValue>&) {
                   return output_fault(v[0]);
                 }});
  // Not built with unary() because it needs the dice for its bounds, which are drawn on top of the
  // operand.
  ops.push_back({"slice", 1, [](Dice& dice, ValueMaker&, const ValueList& v, std::vector<PyValue>& kept) {
                   PyResult result =
                       value_slice(v[0], slice_bound(dice), slice_bound(dice), slice_bound(dice));
                   if (result.ok()) kept.push_back(result.value());
                   return result_fault(result);
                 }});
  ops.push_back(
      {"call_method", 1, [](Dice& dice, ValueMaker& maker, const ValueList& v, std::vector<PyValue>& kept) {
         // Zero to three arguments, whatever the method expects. Each has a 20 percent chance of
         // being the receiver itself, which covers calls such as extending a list with itself; the
         // rest is split evenly between argument() and any().
         ValueList args;
         const std::size_t count = dice.below(4);
         for (std::size_t i = 0; i < count; ++i)
           args.push_back(dice.percent(20) ? v[0] : dice.percent(50) ? maker.argument() : maker.any());
         PyResult result = call_method(v[0], dice.pick(method_names()), args);
         // Arguments are kept even if the call failed, because the method may have stored the
         // receiver in one of them or one of them in the receiver.
         kept.insert(kept.end(), args.begin(), args.end());
         if (result.ok()) kept.push_back(result.value());
         return result_fault(result);
       }});
  ops.push_back({"math", 1, [](Dice& dice, ValueMaker&, const ValueList& v, std::vector<PyValue>& kept) {
                   const std::string& name = dice.pick(function_names());
                   PyResult result = dice.percent(50) ? math_call(name, v[0]) : cmath_call(name, v[0]);
                   if (result.ok()) kept.push_back(result.value());
                   return result_fault(result);
                 }});
  ops.push_back({"format", 1, [](Dice& dice, ValueMaker&, const ValueList& v, std::vector<PyValue>& kept) {
                   PyResult result =
                       format_value(v[0], dice.percent(50) ? dice.pick(format_specs()) : format_spec(dice));
                   if (result.ok()) kept.push_back(result.value());
                   return result_fault(result);
                 }});
  ops.push_back({"sorted", 1, [](Dice& dice, ValueMaker&, const ValueList& v, std::vector<PyValue>& kept) {
                   PyResult result = dice.percent(50)
                                         ? sorted_by_key(v[0], key_function(dice), dice.percent(50))
                                         : builtin_min_max_key(v[0], key_function(dice));
                   if (result.ok()) kept.push_back(result.value());
                   return result_fault(result);
                 }});
  // Draws its own text, so its arity is 0. The int parse runs only if the fraction parse showed no
  // fault, so one report covers one of them.
  ops.push_back({"from_text", 0, [](Dice& dice, ValueMaker&, const ValueList&, std::vector<PyValue>&) {
                   const std::string& text = dice.pick(texts());
                   std::string fault = result_fault(fraction_from_text(text));
                   return fault.empty() ? result_fault(int_from_text(make_str(text))) : fault;
                 }});
  return ops;
}

// One line for each operand, cut to 200 bytes because a repr can run to thousands of digits, as
// with -2^4000.
std::string operands_text(const ValueList& operands) {
  std::string text;
  for (const PyValue& operand : operands) text += "\n  " + value_repr(operand).substr(0, 200);
  return text;
}

TEST(OperatorRobustness, EveryOperationEndsQuicklyWithAValueOrAPyError) {
  Dice dice(ob::testing::robustness_seed(kSeed));
  const int rounds = kRounds * ob::testing::robustness_scale();
  const std::vector<Operation> ops = operations();
  std::size_t failures = 0;
  // The failure count is looked at between rounds only, so the round that reaches ten still
  // finishes and may report more.
  for (int round = 0; round < rounds && failures < 10; ++round) {
    // A new maker each round starts with an empty made_, so no container carries over into the
    // next round.
    ValueMaker maker(dice);
    std::vector<PyValue> kept;
    for (const Operation& op : ops) {
      ValueList operands;
      for (int i = 0; i < op.arity; ++i) operands.push_back(maker.any());
      // Taken before the run, since operations such as "+=", "setitem" or a method call may change
      // the operands, and the report must show what went in. It also keeps this repr outside the
      // timed part.
      const std::string before = operands_text(operands);
      // CPU time of this thread rather than wall time, so a busy machine that suspends the test
      // does not make an operation look slow. The checks inside run() are timed along with the
      // operation.
      const auto start = ob::testing::ThreadCpuClock::now();
      const std::string fault = op.run(dice, maker, operands, kept);
      const auto elapsed = ob::testing::ThreadCpuClock::now() - start;
      if (!fault.empty() || elapsed > kOperationTimeLimit) {
        ++failures;
        ADD_FAILURE() << op.name << ": " << (fault.empty() ? "too slow" : fault) << " ("
                      << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms)"
                      << before;
      }
      // Operands join the roots as well: made() knows only containers registered when they were
      // made, while a plain list may have been put into itself by the operation.
      kept.insert(kept.end(), operands.begin(), operands.end());
    }
    kept.insert(kept.end(), maker.made().begin(), maker.made().end());
    // Must come last in the round, because it empties every container it reaches, operands and
    // results alike.
    break_cycles(kept);
  }
}

}  // namespace operator_robustness_test
}  // namespace ob::rt
