#include "symbolic/printer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <span>

#include "symbolic/powers.h"

namespace ob::sym {
namespace {

// The integer's decimal digits appended in place: a large sum prints hundreds of thousands of
// coefficients and exponents, and a text made for each doubled the allocations.
void append_integer(mpz_srcptr z, std::string& out) {
  if (mpz_fits_slong_p(z)) {
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), mpz_get_si(z)).ptr;
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + mpz_sizeinbase(z, 10) + 2);
  mpz_get_str(out.data() + at, 10, z);
  out.resize(at + std::strlen(out.data() + at));
}

void append_number(const Rational& q, std::string& out) {
  append_integer(q.get_num_mpz_t(), out);
  if (q.get_den() == 1) return;
  out += '/';
  append_integer(q.get_den_mpz_t(), out);
}

// The degree of a factor (see term_degree), or nothing when it adds 0.
const Rational* factor_degree(const Expr& f) {
  static const Rational kOne(1);
  if (f.is(ExprKind::Symbol)) return &kOne;
  if (f.is(ExprKind::Pow) && f.base().is(ExprKind::Symbol) && f.exponent().is_number()) {
    return &f.exponent().number_value();
  }
  return nullptr;
}

std::span<const Expr> factors_of(const Expr& t) {
  return t.is(ExprKind::Mul) ? std::span(t.operands()) : std::span(&t, 1);
}

// The degree that orders printed terms: symbols 1, products the sum of their factors',
// powers of a symbol with a number exponent that exponent, everything else 0.
Rational term_degree(const Expr& t) {
  Rational sum(0);
  for (const Expr& f : factors_of(t)) {
    if (const Rational* degree = factor_degree(f)) sum += *degree;
  }
  return sum;
}

// The term degree when it is a machine integer, as it nearly always is: sorting a large sum
// then compares integers instead of fractions.
std::optional<std::int64_t> whole_term_degree(const Expr& t) {
  std::int64_t sum = 0;
  for (const Expr& f : factors_of(t)) {
    const Rational* degree = factor_degree(f);
    if (degree == nullptr) continue;
    if (degree->get_den() != 1 || !degree->get_num().fits_slong_p() ||
        __builtin_add_overflow(sum, degree->get_num().get_si(), &sum)) {
      return std::nullopt;
    }
  }
  return sum;
}

void write(const Expr& e, std::string& out);

std::string text_of(const Expr& e) {
  std::string out;
  write(e, out);
  return out;
}

std::string paren_text(const Expr& e) {
  return e.is(ExprKind::Add) ? "(" + text_of(e) + ")" : text_of(e);
}

// A long sum's text is reserved from the length of an even sample of its terms, so that it
// does not grow by doubling: each doubling holds the old text and one twice its size at once,
// which for an expansion of hundreds of thousands of terms is tens of megabytes.
constexpr std::size_t kSampledTerms = 1024;

void reserve_for_terms(const ExprList& terms, std::string& out) {
  if (terms.size() < 4 * kSampledTerms) return;
  const std::size_t stride = terms.size() / kSampledTerms;
  std::size_t sampled = 0, length = 0;
  std::string text;
  for (std::size_t i = 0; i < terms.size(); i += stride, ++sampled) {
    text.clear();
    write(terms[i], text);
    length += text.size() + 3;  // and its " + "
  }
  const std::size_t estimate = length / sampled * terms.size();
  out.reserve(out.size() + estimate + estimate / 32);
}

void write_sum(const Expr& sum, std::string& out) {
  // Terms by falling degree, numbers last among equals, otherwise as they stand in the sum.
  // A degree that is no machine integer is kept aside as a fraction and compared as one.
  struct Ranked {
    std::int64_t degree;
    std::int32_t fraction;  // its index in fractions, or -1 when degree holds it
    bool is_number;
    std::uint32_t position;
  };
  const ExprList& terms = sum.operands();
  std::vector<Rational> fractions;
  std::vector<Ranked> ranked;
  ranked.reserve(terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const auto whole = whole_term_degree(terms[i]);
    if (!whole) fractions.push_back(term_degree(terms[i]));
    ranked.push_back({whole.value_or(0), whole ? -1 : static_cast<std::int32_t>(fractions.size() - 1),
                      terms[i].is_number(), static_cast<std::uint32_t>(i)});
  }
  const auto exact = [&fractions](const Ranked& r) {
    return r.fraction < 0 ? Rational(r.degree) : fractions[static_cast<std::size_t>(r.fraction)];
  };
  std::sort(ranked.begin(), ranked.end(), [&exact](const Ranked& a, const Ranked& b) {
    if (a.fraction < 0 && b.fraction < 0) {
      if (a.degree != b.degree) return a.degree > b.degree;
    } else if (const int order = cmp(exact(a), exact(b)); order != 0) {
      return order > 0;
    }
    if (a.is_number != b.is_number) return b.is_number;
    return a.position < b.position;
  });
  reserve_for_terms(terms, out);
  // Each term is written in place after " + "; a term that begins with "-" turns that into " - ".
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    if (i > 0) out += " + ";
    const std::size_t at = out.size();
    write(terms[ranked[i].position], out);
    if (i > 0 && out[at] == '-') {
      out[at - 2] = '-';
      out.erase(at, 1);
    }
  }
}

void join(const std::vector<std::string>& texts, std::string& out) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += '*';
    out += texts[i];
  }
}

bool is_negative_power(const Expr& f) {
  return f.is(ExprKind::Pow) && f.exponent().is_number() && sgn(f.exponent().number_value()) < 0;
}

// The numerator is written straight into the text: a large sum prints many products, and
// gathering each one's factors as separate texts first doubled the printing time.
void write_product(const Expr& product, std::string& out) {
  const ExprList& members = product.operands();
  const bool has_coefficient = members.front().is_number();
  static const Rational kOne(1);
  const Rational& c = has_coefficient ? members.front().number_value() : kOne;
  const auto factors = std::span(members).subspan(has_coefficient ? 1 : 0);
  const bool plain_numerator = std::all_of(factors.begin(), factors.end(), is_negative_power);
  if (sgn(c) < 0) out += '-';
  bool first = true;
  if (mpz_cmpabs_ui(c.get_num_mpz_t(), 1) != 0 || plain_numerator) {
    mpz_t magnitude;
    append_integer(mpz_roinit_n(magnitude, c.get_num_mpz_t()->_mp_d, mpz_size(c.get_num_mpz_t())), out);
    first = false;
  }
  std::vector<std::string> denominator;
  if (c.get_den() != 1) denominator.push_back(c.get_den().get_str());
  for (const Expr& f : factors) {
    if (is_negative_power(f)) {
      denominator.push_back(paren_text(make_pow(f.base(), Expr::number(-f.exponent().number_value()))));
      continue;
    }
    if (!first) out += '*';
    first = false;
    if (f.is(ExprKind::Add)) {
      out += '(';
      write(f, out);
      out += ')';
    } else {
      write(f, out);
    }
  }
  if (denominator.empty()) return;
  out += '/';
  if (denominator.size() == 1) {
    out += denominator.front();
    return;
  }
  out += '(';
  join(denominator, out);
  out += ')';
}

// The base, bracketed unless it is an atom or a whole number that is not negative.
void write_base(const Expr& b, std::string& out) {
  const bool plain = !(b.is(ExprKind::Add) || b.is(ExprKind::Mul) || b.is(ExprKind::Pow) ||
                       (b.is_number() && (b.number_value().get_den() != 1 || sgn(b.number_value()) < 0)));
  if (!plain) out += '(';
  write(b, out);
  if (!plain) out += ')';
}

void write_power(const Expr& power, std::string& out) {
  const Expr& b = power.base();
  const Expr& e = power.exponent();
  if (e.is_number()) {
    const Rational& q = e.number_value();
    // A whole positive exponent, by far the most common, is told apart first.
    if (q.get_den() == 1 && sgn(q) > 0) {
      write_base(b, out);
      out += "**";
      append_integer(q.get_num_mpz_t(), out);
    } else if (q == rational_from_ints(1, 2)) {
      out += "sqrt(";
      write(b, out);
      out += ')';
    } else if (q == -1) {
      out += "1/";
      write_base(b, out);
    } else if (q == rational_from_ints(-1, 2)) {
      out += "1/sqrt(";
      write(b, out);
      out += ')';
    } else {
      write_base(b, out);
      out += "**(";
      append_number(q, out);
      out += ')';
    }
    return;
  }
  write_base(b, out);
  out += "**";
  const bool plain_exponent = e.is(ExprKind::Pi) || e.is(ExprKind::E) || e.is(ExprKind::Symbol);
  if (!plain_exponent) out += '(';
  write(e, out);
  if (!plain_exponent) out += ')';
}

void write(const Expr& e, std::string& out) {
  switch (e.kind()) {
    case ExprKind::Number: append_number(e.number_value(), out); break;
    case ExprKind::Pi: out += "pi"; break;
    case ExprKind::E: out += "E"; break;
    case ExprKind::Symbol: out += e.symbol_name(); break;
    case ExprKind::ComplexInfinity: out += "zoo"; break;
    case ExprKind::NaN: out += "nan"; break;
    case ExprKind::Func:
      out += func_name(e.func());
      out += '(';
      write(e.argument(), out);
      out += ')';
      break;
    case ExprKind::Add: write_sum(e, out); break;
    case ExprKind::Mul: write_product(e, out); break;
    case ExprKind::Pow: write_power(e, out); break;
  }
}

}  // namespace

std::string expr_to_text(const Expr& e) {
  return text_of(e);
}

}  // namespace ob::sym
