#pragma once
// The runtime value: a kind tag and its payload, with Python's sharing semantics.
// Scalars (None, bool, int, float, complex) are held inline; every other kind is a
// reference-counted payload shared between copies. Counts are plain integers:
// a value never leaves the thread that made it.

#include <gmpxx.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/error.h"

namespace ob::rt {

enum class Kind : std::uint8_t {
  None,
  Bool,
  Int,
  BigInt,
  Float,
  Complex,
  Fraction,
  Str,
  List,
  Tuple,
  Dict,
  Set,
  Function,
  Pattern,
  Match,
  Expr,
  Poly,
  Mpf,
};
inline constexpr int kKindCount = 18;

// The type name that messages insert where they name a value's type ("int" for both
// integer kinds, "re.Pattern", ...).
std::string_view type_name(Kind kind);

// An exact fraction of big integers, always in lowest terms with a positive denominator.
using Rational = mpq_class;
using BigInt = mpz_class;

// Base of every shared payload. The count starts at zero; PyValue takes the first reference.
struct Payload {
  std::uint32_t refs = 0;
  virtual ~Payload() = default;
  // Truth of the kinds whose payload decides it (Expr, Poly, mpf); others never ask.
  virtual bool truthy() const { return true; }
};

class PyValue;
using PyResult = Result<PyValue>;
using ValueList = std::vector<PyValue>;
using ValuePair = std::pair<PyValue, PyValue>;

class PyValue {
 public:
  PyValue() noexcept : kind_(Kind::None) { data_.words[0] = data_.words[1] = 0; }
  PyValue(const PyValue& other) noexcept : kind_(other.kind_) {
    copy_data(other);
    retain();
  }
  PyValue(PyValue&& other) noexcept : kind_(other.kind_) {
    copy_data(other);
    other.kind_ = Kind::None;
  }
  PyValue& operator=(const PyValue& other) noexcept {
    PyValue copy(other);
    swap(copy);
    return *this;
  }
  PyValue& operator=(PyValue&& other) noexcept {
    PyValue moved(std::move(other));
    swap(moved);
    return *this;
  }
  ~PyValue() { release(); }

  void swap(PyValue& other) noexcept {
    std::swap(kind_, other.kind_);
    std::swap(data_.words[0], other.data_.words[0]);
    std::swap(data_.words[1], other.data_.words[1]);
  }

  static PyValue none() { return PyValue(); }
  static PyValue from_bool(bool b) {
    PyValue v(Kind::Bool);
    v.data_.b = b;
    return v;
  }
  static PyValue from_int(std::int64_t i) {
    PyValue v(Kind::Int);
    v.data_.i = i;
    return v;
  }
  static PyValue from_float(double f) {
    PyValue v(Kind::Float);
    v.data_.f = f;
    return v;
  }
  static PyValue from_complex(double re, double im) {
    PyValue v(Kind::Complex);
    v.data_.c = {re, im};
    return v;
  }
  // An integer folded into the smallest kind: int when it fits in 64 signed bits.
  static PyValue from_bigint(BigInt value);
  // A Fraction; the value is put in lowest terms. The caller guarantees a non-zero denominator.
  static PyValue from_rational(Rational value);
  // A value of a shared kind; takes the payload (whose count must be zero).
  static PyValue from_payload(Kind kind, Payload* payload);

  Kind kind() const { return kind_; }
  bool is(Kind k) const { return kind_ == k; }
  bool is_none() const { return kind_ == Kind::None; }
  // bool or int: the kinds that compute as 64-bit integers.
  bool is_small_int() const { return kind_ == Kind::Bool || kind_ == Kind::Int; }
  // bool, int or big int.
  bool is_integer() const { return is_small_int() || kind_ == Kind::BigInt; }
  bool is_shared() const { return kind_ >= Kind::BigInt && kind_ != Kind::Float && kind_ != Kind::Complex; }

  bool as_bool() const { return data_.b; }
  // The 64-bit value of a bool or an int.
  std::int64_t as_int() const { return kind_ == Kind::Bool ? std::int64_t{data_.b} : data_.i; }
  // The double of a float, or of a bool or an int (rounded as float() rounds it); NaN for a kind
  // that has no machine float to give (a big int, a Fraction, a container).
  double as_float() const {
    if (kind_ == Kind::Float) return data_.f;
    return is_small_int() ? static_cast<double>(as_int()) : std::numeric_limits<double>::quiet_NaN();
  }
  double real() const { return data_.c.re; }
  double imag() const { return data_.c.im; }

  const BigInt& as_bigint() const;
  const Rational& as_fraction() const;
  const std::string& as_str() const;
  // Mutable kinds hand out their items for change: copies share them, as in Python.
  ValueList& as_list() const;
  const ValueList& as_tuple() const;
  std::vector<ValuePair>& as_dict() const;
  ValueList& as_set() const;

  Payload* payload() const { return is_shared() ? data_.p : nullptr; }
  template <class T>
  T& payload_as() const {
    return *static_cast<T*>(data_.p);
  }

 private:
  explicit PyValue(Kind kind) noexcept : kind_(kind) { data_.words[0] = data_.words[1] = 0; }
  void retain() noexcept {
    if (is_shared()) ++data_.p->refs;
  }
  void release() noexcept {
    if (is_shared() && --data_.p->refs == 0) destroy(data_.p);
  }
  // Out of line: where g++ inlines the delete into a caller holding two copies of one payload,
  // it cannot see that the count keeps the other alive and warns of a use after free.
  static void destroy(Payload* payload) noexcept;
  // Two 8-byte words, not the 16-byte union at once: a scalar was just stored as one word, and
  // reloading it as 16 bytes stalls store forwarding (it doubled the cost of float arithmetic).
  void copy_data(const PyValue& other) noexcept {
    data_.words[0] = other.data_.words[0];
    data_.words[1] = other.data_.words[1];
  }

  Kind kind_;
  union Data {
    bool b;
    std::int64_t i;
    double f;
    struct {
      double re, im;
    } c;
    Payload* p;
    std::uint64_t words[2];
  } data_;
};

struct BigIntPayload : Payload {
  BigInt value;
};
struct FractionPayload : Payload {
  Rational value;
};
struct StrPayload : Payload {
  std::string text;  // always valid UTF-8
};
struct ListPayload : Payload {
  ValueList items;
};
struct TuplePayload : Payload {
  ValueList items;
};
struct DictPayload : Payload {
  std::vector<ValuePair> pairs;  // insertion order; keys distinct under value_eq
};
struct SetPayload : Payload {
  ValueList items;  // insertion order; members distinct under value_eq
};
// A callable made by procedure code; called with a list of argument values.
using PyCallable = std::function<PyResult(const ValueList&)>;
struct FunctionPayload : Payload {
  PyCallable call;
};

// Constructors. Each takes over what it is given.
PyValue make_str(std::string_view utf8);
PyValue make_list(ValueList items);
PyValue make_tuple(ValueList items);
PyValue make_dict(std::vector<ValuePair> pairs);  // the caller passes distinct keys
PyValue make_set(ValueList members);              // the caller passes distinct members
PyValue make_function(PyCallable call);

// Calls a function value; any other kind fails with Type "object is not callable".
PyResult call_function(const PyValue& function, const ValueList& args);

bool value_truthy(const PyValue& value);

// An iteration in progress: a live index over a list (items appended during the loop
// are visited), or a snapshot of another kind's items.
class PyIter {
 public:
  std::optional<PyValue> next();

 private:
  friend Result<PyIter> value_iter(const PyValue& value);
  PyValue live_list_;
  ValueList snapshot_;
  std::size_t position_ = 0;
};

Result<PyIter> value_iter(const PyValue& value);

}  // namespace ob::rt
