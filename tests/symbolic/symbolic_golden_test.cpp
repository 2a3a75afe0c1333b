// The symbolic layer against the golden file that tests/oracles/symbolic_golden.py writes with
// an independent computer algebra system: derivatives, expansions, integrals and
// substitutions of random expressions, compared by value at the file's points (and by term
// count and exact value where those are unique).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "prefix_reader.h"
#include "runtime/methods.h"
#include "symbolic/evaluate.h"
#include "symbolic/integrate.h"
#include "symbolic/substitute.h"
#include "symbolic_test_support.h"

namespace ob::sym::testing {
namespace {

using Point = std::map<std::string, double>;

// Replays a tab-separated golden file: each line names an operation, check_line runs it on the
// parsed expression, and the result is compared with the recorded answer. Most comparisons are
// numeric, evaluating the result at each recorded point with a tolerance that grows with the size
// of its terms. An expression that cannot be read, or a result of the wrong kind, is reported and
// replaced by nan, so checking can go on. The test finally requires at least 50 lines of each
// operation.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  // std::getline yields nothing after a final separator, so "a;" gives one part and an empty
  // string gives none, while an empty part in the middle is kept.
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// Points are separated by semicolons and their assignments by commas: "x=1,y=2;x=3,y=4" gives two
// points of two variables.
std::vector<Point> read_points(const std::string& field) {
  std::vector<Point> points;
  for (const std::string& assignments : split(field, ';')) {
    Point p;
    for (const std::string& a : split(assignments, ',')) {
      const auto eq = a.find('=');
      p[a.substr(0, eq)] = std::stod(a.substr(eq + 1));
    }
    points.push_back(std::move(p));
  }
  return points;
}

std::vector<double> read_values(const std::string& field) {
  std::vector<double> values;
  for (const std::string& v : split(field, ';')) values.push_back(std::stod(v));
  return values;
}

// The check is non-fatal because an ASSERT cannot be used in a function that returns a value; the
// nan stands in for the unreadable expression.
Expr expr_field(const std::string& text) {
  auto e = read_prefix(text);
  EXPECT_TRUE(e.has_value()) << text;
  return e.value_or(Expr::nan());
}

// ok() is tested before value() is touched, both in the check and in the return, so a failed
// result reports its error text instead.
Expr expr_result(const rt::PyResult& result) {
  EXPECT_TRUE(result.ok() && result.value().is(rt::Kind::Expr))
      << (result.ok() ? rt::value_repr(result.value()) : result.error().debug_text());
  return result.ok() && result.value().is(rt::Kind::Expr) ? value_as_expr(result.value()) : Expr::nan();
}

// A variable absent from the point, or a failed evaluation, ends as NaN, which EXPECT_NEAR never
// accepts as close.
double value_at(const Expr& e, const Point& point) {
  auto v = expr_eval_float(e, [&](const std::string& name) -> std::optional<double> {
    auto at = point.find(name);
    if (at == point.end()) return std::nullopt;
    return at->second;
  });
  return v ? v.value() : std::nan("");
}

// The size of the terms that make up e's value at the point: a sum of large terms that
// cancel is only as accurate as its largest term.
double magnitude_at(const Expr& e, const Point& point) {
  if (!e.is(ExprKind::Add)) return std::fabs(value_at(e, point));
  double sum = 0.0;
  for (const Expr& t : e.operands()) sum += std::fabs(value_at(t, point));
  return sum;
}

// Relative agreement at the scale of the terms: the two forms round differently.
void expect_close(double got, double want, double scale, const std::string& where) {
  // The 1.0 keeps the tolerance above zero when the value and its terms vanish. With want 2 and
  // scale 1000 the allowed gap is about 1e-6.
  EXPECT_NEAR(got, want, 1e-9 * (1.0 + std::fabs(want) + scale)) << where;
}

void expect_values(const Expr& got, const std::string& points_field, const std::string& values_field,
                   const std::string& where) {
  const std::vector<Point> points = read_points(points_field);
  const std::vector<double> values = read_values(values_field);
  // Must come before the loop, which indexes both lists by the same position.
  ASSERT_EQ(points.size(), values.size()) << where;
  for (std::size_t i = 0; i < points.size(); ++i) {
    expect_close(value_at(got, points[i]), values[i], magnitude_at(got, points[i]), where + " " + text(got));
  }
}

// An antiderivative is fixed up to a constant: compare differences from the first point.
void expect_differences(const Expr& got, const std::string& points_field, const std::string& values_field,
                        const std::string& where) {
  const std::vector<Point> points = read_points(points_field);
  const std::vector<double> values = read_values(values_field);
  ASSERT_EQ(points.size(), values.size()) << where;
  // Subtracting the first value cancels the unknown constant: x**2 + 5 against x**2 at points 1
  // and 3 gives 14 - 6 and 9 - 1, both 8.
  const double base = value_at(got, points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) {
    // The difference carries rounding from both evaluations, so both magnitudes count.
    const double scale = magnitude_at(got, points[i]) + magnitude_at(got, points[0]);
    expect_close(value_at(got, points[i]) - base, values[i] - values[0], scale, where + " " + text(got));
  }
}

std::vector<SubsPair> read_substitution(const std::string& field) {
  std::vector<SubsPair> pairs;
  for (const std::string& pair : split(field, ',')) {
    // The first '=' ends the name; the rest is a prefix expression, which must not contain a comma
    // because commas separate the pairs.
    const auto eq = pair.find('=');
    pairs.push_back({pair.substr(0, eq), expr_field(pair.substr(eq + 1))});
  }
  return pairs;
}

std::size_t term_count(const Expr& e) {
  return e.is(ExprKind::Add) ? e.operands().size() : 1;
}

// The operation and its field count are matched together, so a known operation with the wrong
// number of fields is reported as malformed.
void check_line(const std::vector<std::string>& f, const std::string& line) {
  const std::string& op = f[0];
  const Expr e = expr_field(f[1]);
  if (op == "diff" && f.size() == 6) {
    const Expr d =
        expr_result(sympy_call("diff", {ev(e), str(f[2].c_str()), rt::PyValue::from_int(std::stoi(f[3]))}));
    expect_values(d, f[4], f[5], line);
  } else if (op == "expand" && f.size() == 5) {
    const Expr expanded = expr_result(rt::call_method(ev(e), "expand", {}));
    // Values alone cannot show that anything was multiplied out: (x + 1)**2 equals x**2 + 2*x + 1
    // at every point, but counts as 1 term instead of 3.
    EXPECT_EQ(term_count(expanded), std::stoul(f[2])) << line << " " << text(expanded);
    expect_values(expanded, f[3], f[4], line);
  } else if (op == "integrate" && f.size() == 5) {
    expect_differences(expr_result(sym_integrate(e, {str(f[2].c_str())})), f[3], f[4], line);
  } else if (op == "definite" && f.size() == 6) {
    const rt::PyValue limits =
        rt::make_tuple({str(f[2].c_str()), ev(expr_field(f[3])), ev(expr_field(f[4]))});
    // A definite integral has no free constant, so its printed form is compared exactly.
    EXPECT_EQ(text(expr_result(sym_integrate(e, {limits}))), f[5]) << line;
  } else if (op == "subs" && f.size() == 5) {
    // The pairs go to sym_subs in one call, not one after another.
    expect_values(sym_subs(e, read_substitution(f[2])), f[3], f[4], line);
  } else {
    ADD_FAILURE() << "malformed line: " << line;
  }
}

TEST(SymbolicGolden, AgreesWithTheIndependentAlgebraSystem) {
  std::ifstream in(std::string(OB_GOLDEN_DIR) + "/symbolic.txt");
  ASSERT_TRUE(in) << "symbolic.txt is missing";
  std::map<std::string, int> cases;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = split(line, '\t');
    check_line(fields, line);
    ++cases[fields[0]];
  }
  // Indexing the map creates a zero for an operation that never occurred, so an empty or truncated
  // file fails here instead of passing with nothing checked.
  for (const char* op : {"diff", "expand", "integrate", "definite", "subs"}) EXPECT_GE(cases[op], 50) << op;
}

}  // namespace
}  // namespace ob::sym::testing
