#pragma once
// Test helpers for the matrix numerics: values written as Python-like literals, and results
// shown as the runtime's repr (or the error's debug text), so a table row states the kind of
// every entry (1 is not 1.0, -0.0 is not 0.0, Fraction(1, 3) is exact).
//
// Literal syntax: ints, floats (a '.', an exponent, inf or nan make a float), Q(n) and
// Q(n/d) for Fractions, C(re, im) for complex numbers, True, False, None, 'text',
// [lists] and (tuples).

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "matrix/riccati/solution.h"
#include "matrix/riccati/solve.h"
#include "runtime/convert.h"
#include "runtime/text_forms.h"
#include "runtime/value.h"

namespace ob::control::testing {

class LiteralReader {
 public:
  explicit LiteralReader(std::string_view text) : text_(text) {}

  rt::PyValue read_all() {
    rt::PyValue v = read();
    skip_blanks();
    if (pos_ != text_.size()) ADD_FAILURE() << "unread literal text: " << text_.substr(pos_);
    return v;
  }

 private:
  void skip_blanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool take(char c) {
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  rt::ValueList read_items(char close) {
    rt::ValueList items;
    if (take(close)) return items;
    do items.push_back(read());
    while (take(','));
    if (!take(close)) ADD_FAILURE() << "expected " << close << " in literal " << text_;
    return items;
  }
  std::string_view word() {
    std::size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
      ++pos_;
    return text_.substr(start, pos_ - start);
  }
  std::string_view number_text() {
    std::size_t start = pos_;
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) ++pos_;
    while (
        pos_ < text_.size() &&
        (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.' ||
         ((text_[pos_] == '-' || text_[pos_] == '+') && (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E'))))
      ++pos_;
    return text_.substr(start, pos_ - start);
  }
  static rt::PyValue number(std::string_view t) {
    bool negative = !t.empty() && t[0] == '-';
    std::string_view body = (negative || (!t.empty() && t[0] == '+')) ? t.substr(1) : t;
    if (body == "inf") return rt::PyValue::from_float(negative ? -HUGE_VAL : HUGE_VAL);
    if (body == "nan") return rt::PyValue::from_float(std::nan(""));
    if (t.find_first_of(".eE") != std::string_view::npos) {
      double x = 0.0;
      std::from_chars(body.data(), body.data() + body.size(), x);
      return rt::PyValue::from_float(negative ? -x : x);
    }
    return rt::PyValue::from_bigint(rt::BigInt(std::string(t[0] == '+' ? t.substr(1) : t), 10));
  }
  rt::PyValue read() {
    skip_blanks();
    if (take('[')) return rt::make_list(read_items(']'));
    if (take('(')) return rt::make_tuple(read_items(')'));
    if (take('\'')) {
      std::size_t end = text_.find('\'', pos_);
      rt::PyValue s = rt::make_str(text_.substr(pos_, end - pos_));
      pos_ = end + 1;
      return s;
    }
    const char c = pos_ < text_.size() ? text_[pos_] : '\0';
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+') return number(number_text());
    std::string_view name = word();
    if (name == "True" || name == "False") return rt::PyValue::from_bool(name == "True");
    if (name == "None") return rt::PyValue::none();
    if (name == "inf" || name == "nan") return number(name);
    if (name == "Q") {
      take('(');
      std::size_t end = text_.find(')', pos_);
      std::string q(text_.substr(pos_, end - pos_));
      pos_ = end + 1;
      return rt::PyValue::from_rational(rt::Rational(q, 10));
    }
    if (name == "C") {
      take('(');
      double re = rt::value_to_float(number(number_text())).value();
      take(',');
      skip_blanks();
      double im = rt::value_to_float(number(number_text())).value();
      take(')');
      return rt::PyValue::from_complex(re, im);
    }
    ADD_FAILURE() << "unreadable literal " << text_;
    return rt::PyValue::none();
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

inline rt::PyValue lit(std::string_view text) {
  return LiteralReader(text).read_all();
}

// The runtime's repr of a result, or its error's debug text (Value("..."), Index, ...).
inline std::string shown(const rt::PyResult& r) {
  return r.ok() ? rt::value_repr(r.value()) : r.error().debug_text();
}
inline std::string shown(const rt::Status& s) {
  return s.ok() ? "ok" : s.error().debug_text();
}

// Whether every number of `actual` is within `tol` (relative to max(1, |expected|)) of the
// number at the same place in `expected`; the nesting of lists and tuples must match.
inline ::testing::AssertionResult near_values(const rt::PyValue& actual, const rt::PyValue& expected,
                                              double tol) {
  auto sequence = [](const rt::PyValue& v) -> const rt::ValueList* {
    if (v.is(rt::Kind::List)) return &v.as_list();
    if (v.is(rt::Kind::Tuple)) return &v.as_tuple();
    return nullptr;
  };
  const rt::ValueList* a = sequence(actual);
  const rt::ValueList* e = sequence(expected);
  if (a || e) {
    if (!a || !e || a->size() != e->size())
      return ::testing::AssertionFailure()
             << rt::value_repr(actual) << " is not shaped like " << rt::value_repr(expected);
    for (std::size_t k = 0; k < a->size(); ++k) {
      ::testing::AssertionResult inner = near_values((*a)[k], (*e)[k], tol);
      if (!inner) return inner;
    }
    return ::testing::AssertionSuccess();
  }
  auto x = rt::value_to_complex(actual);
  auto y = rt::value_to_complex(expected);
  if (!x || !y) return ::testing::AssertionFailure() << "not numbers: " << rt::value_repr(actual);
  const double scale = std::max(1.0, std::hypot(y->first, y->second));
  if (std::hypot(x->first - y->first, x->second - y->second) <= tol * scale)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << rt::value_repr(actual) << " differs from " << rt::value_repr(expected);
}

inline ::testing::AssertionResult near_result(const rt::PyResult& actual, std::string_view expected,
                                              double tol) {
  if (!actual.ok()) return ::testing::AssertionFailure() << actual.error().debug_text();
  return near_values(actual.value(), lit(expected), tol);
}

// A Riccati solver's answer as the tuple (P, K) that the tables show, or its error.
inline rt::PyResult riccati_pair(const rt::Result<RiccatiSolution>& solution) {
  if (!solution.ok()) return solution.error();
  OB_TRY(rt::PyValue K, shown_gain(solution.value()));
  return rt::make_tuple({solution.value().P, K});
}

}  // namespace ob::control::testing
