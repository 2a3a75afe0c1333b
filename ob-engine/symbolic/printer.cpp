#include "symbolic/printer.h"

#include <algorithm>
#include <span>

#include "symbolic/powers.h"

namespace ob::sym {
namespace {

std::string number_text(const Rational& q) {
  if (q.get_den() == 1) return q.get_num().get_str();
  return q.get_num().get_str() + "/" + q.get_den().get_str();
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

// The degree that orders printed terms: symbols 1, products the sum of their factors',
// powers of a symbol with a number exponent that exponent, everything else 0.
Rational term_degree(const Expr& t) {
  if (!t.is(ExprKind::Mul)) {
    const Rational* degree = factor_degree(t);
    return degree ? *degree : Rational(0);
  }
  Rational sum(0);
  for (const Expr& f : t.operands()) {
    if (const Rational* degree = factor_degree(f)) sum += *degree;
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

void write_sum(const Expr& sum, std::string& out) {
  struct Ranked {
    Rational degree;
    const Expr* term;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(sum.operands().size());
  for (const Expr& t : sum.operands()) ranked.push_back({term_degree(t), &t});
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.degree != b.degree) return a.degree > b.degree;
    return !a.term->is_number() && b.term->is_number();
  });
  // Each term is written in place after " + "; a term that begins with "-" turns that into " - ".
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    if (i > 0) out += " + ";
    const std::size_t at = out.size();
    write(*ranked[i].term, out);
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
  const BigInt p = abs(c.get_num());
  if (sgn(c) < 0) out += '-';
  bool first = true;
  if (p != 1 || plain_numerator) {
    out += p.get_str();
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

void write_power(const Expr& power, std::string& out) {
  const Expr& b = power.base();
  const Expr& e = power.exponent();
  const bool plain_base = !(b.is(ExprKind::Add) || b.is(ExprKind::Mul) || b.is(ExprKind::Pow) ||
                            (b.is_number() && (b.number_value().get_den() != 1 || sgn(b.number_value()) < 0)));
  // The base is written once: writing it again per form doubles the work at every nesting.
  const std::string base_text = text_of(b);
  const std::string base = plain_base ? base_text : "(" + base_text + ")";
  if (e.is_number()) {
    const Rational& q = e.number_value();
    // A whole positive exponent, by far the most common, is told apart first.
    if (q.get_den() == 1 && sgn(q) > 0) {
      out += base;
      out += "**";
      out += q.get_num().get_str();
    } else if (q == rational_from_ints(1, 2)) {
      out += "sqrt(" + base_text + ")";
    } else if (q == -1) {
      out += "1/" + base;
    } else if (q == rational_from_ints(-1, 2)) {
      out += "1/sqrt(" + base_text + ")";
    } else {
      out += base + "**(" + number_text(q) + ")";
    }
    return;
  }
  const bool plain_exponent = e.is(ExprKind::Pi) || e.is(ExprKind::E) || e.is(ExprKind::Symbol);
  out += base + "**" + (plain_exponent ? text_of(e) : "(" + text_of(e) + ")");
}

void write(const Expr& e, std::string& out) {
  switch (e.kind()) {
    case ExprKind::Number: out += number_text(e.number_value()); break;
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
