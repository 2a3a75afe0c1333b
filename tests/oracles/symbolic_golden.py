#!/usr/bin/python3
"""Golden file for the symbolic layer, tests/golden/symbolic.txt.

Regenerate with a Python that has SymPy installed (any version; the file records which):

    python3 tests/oracles/symbolic_golden.py

CI never runs this script: tests/symbolic/symbolic_golden_test.cpp only reads the committed file.
The output is deterministic for a given SymPy version.

The oracle
----------
Random expressions, built here as trees, are given to SymPy, which differentiates, expands,
integrates and substitutes them. The symbolic layer keeps its own canonical forms, so its results
are compared by value, not by text: the file holds SymPy's result evaluated at chosen points
(exactly representable doubles, evaluated with 30 significant digits and then rounded to a
double). Where a form is unique the file holds more: the number of terms of an expanded
polynomial, and the exact value of a definite integral of a polynomial with rational
coefficients. Points where SymPy's value is not a finite real number are left out.

File format
-----------
UTF-8 text, one case per line, fields separated by tabs; lines starting with '#' are comments.

    diff       <expr> <variable> <count> <points> <values>
    expand     <expr> <term count> <points> <values>
    integrate  <expr> <variable> <points> <values>      antiderivatives: compare differences
    definite   <expr> <variable> <lower> <upper> <exact value>
    subs       <expr> <substitution> <points> <values>

<expr> is written in prefix form: an integer (-3), a fraction (3/4), pi, E, a symbol (x y z),
or a parenthesised form whose head is +, *, ^ or a function name: (+ x (* 2 y) (^ x 3)),
(sin (+ x 1)). <points> is a list of assignments separated by ';', each of the form
x=0.75,y=1.25; <values> the values at those points as Python float reprs, separated by ';'.
<substitution> is name=expr pairs separated by ','; the pairs are applied simultaneously.
"""

import random
import sys
from pathlib import Path

import sympy

GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "symbolic.txt"
SEED = 1501
CASES_PER_KIND = 60

SYMBOLS = {name: sympy.Symbol(name) for name in ("x", "y", "z")}
X, Y = SYMBOLS["x"], SYMBOLS["y"]
# Exactly representable doubles, kept where the logarithms and roots of the generated
# expressions are real.
POINTS = [
    {"x": "0.75", "y": "1.25", "z": "0.625"},
    {"x": "1.5", "y": "0.875", "z": "1.125"},
    {"x": "1.875", "y": "2.125", "z": "1.375"},
    {"x": "0.5625", "y": "1.625", "z": "2.25"},
]
FUNCTIONS = {
    "sin": sympy.sin, "cos": sympy.cos, "tan": sympy.tan, "exp": sympy.exp, "log": sympy.log,
    "atan": sympy.atan, "sinh": sympy.sinh, "cosh": sympy.cosh, "tanh": sympy.tanh,
}


# ---------------------------------------------------------------------------------------------
# Expression trees: ("sym", name), ("int", n), ("rat", p, q), ("pi",), ("E",),
# ("+", [terms]), ("*", [factors]), ("^", base, exponent), ("fn", name, argument).

def prefix(t):
    kind = t[0]
    if kind == "sym":
        return t[1]
    if kind == "int":
        return str(t[1])
    if kind == "rat":
        return f"{t[1]}/{t[2]}"
    if kind in ("pi", "E"):
        return kind
    if kind in ("+", "*"):
        return "(" + kind + " " + " ".join(prefix(m) for m in t[1]) + ")"
    if kind == "^":
        return f"(^ {prefix(t[1])} {prefix(t[2])})"
    return f"({t[1]} {prefix(t[2])})"


def to_sympy(t):
    kind = t[0]
    if kind == "sym":
        return SYMBOLS[t[1]]
    if kind == "int":
        return sympy.Integer(t[1])
    if kind == "rat":
        return sympy.Rational(t[1], t[2])
    if kind == "pi":
        return sympy.pi
    if kind == "E":
        return sympy.E
    if kind == "+":
        return sympy.Add(*[to_sympy(m) for m in t[1]])
    if kind == "*":
        return sympy.Mul(*[to_sympy(m) for m in t[1]])
    if kind == "^":
        return sympy.Pow(to_sympy(t[1]), to_sympy(t[2]))
    return FUNCTIONS[t[1]](to_sympy(t[2]))


def number(rng):
    if rng.random() < 0.75:
        return ("int", rng.choice([-3, -2, -1, 1, 2, 3, 5]))
    return ("rat", rng.choice([-3, -1, 1, 2, 5]), rng.choice([2, 3, 4]))


def monomial(rng, names):
    factors = [number(rng)]
    for name in names:
        k = rng.randint(0, 3)
        if k == 1:
            factors.append(("sym", name))
        elif k > 1:
            factors.append(("^", ("sym", name), ("int", k)))
    return ("*", factors)


def small_sum(rng, names):
    return ("+", [monomial(rng, names) for _ in range(rng.randint(2, 3))])


def polynomial(rng, names):
    """Products and small powers of sums of monomials."""
    factors = []
    for _ in range(rng.randint(1, 3)):
        s = small_sum(rng, names)
        factors.append(("^", s, ("int", rng.randint(2, 4))) if rng.random() < 0.4 else s)
    return ("*", factors)


def positive_argument(rng, depth):
    """An argument that stays positive at the points: a sum with a positive constant."""
    return ("+", [("int", rng.randint(2, 4)), ("^", expression(rng, depth), ("int", 2))])


def expression(rng, depth=0):
    """A random expression in x and y over the functions the layer knows."""
    if depth >= 3 or rng.random() < 0.25:
        return rng.choice([("sym", "x"), ("sym", "y"), number(rng), ("pi",), ("sym", "x")])
    choice = rng.random()
    if choice < 0.25:
        return ("+", [expression(rng, depth + 1) for _ in range(rng.randint(2, 3))])
    if choice < 0.5:
        return ("*", [expression(rng, depth + 1) for _ in range(2)])
    if choice < 0.65:
        return ("^", expression(rng, depth + 1), ("int", rng.choice([-2, -1, 2, 3])))
    if choice < 0.72:
        return ("^", positive_argument(rng, depth + 1), ("rat", rng.choice([1, -1, 3]), 2))
    name = rng.choice(sorted(FUNCTIONS))
    if name == "log":
        return ("fn", "log", positive_argument(rng, depth + 1))
    return ("fn", name, expression(rng, depth + 1))


def integrand(rng):
    """Polynomials in x with coefficients in y, and constants times sin, cos, exp of a*x + b."""
    terms = [polynomial(rng, ["x", "y"]) if rng.random() < 0.5 else monomial(rng, ["x", "y"])]
    for _ in range(rng.randint(0, 2)):
        inner = ("+", [("*", [number(rng), ("sym", "x")]), number(rng)])
        constant = rng.choice([number(rng), ("sym", "y"), ("fn", "sin", ("sym", "y"))])
        terms.append(("*", [constant, ("fn", rng.choice(["sin", "cos", "exp"]), inner)]))
    return ("+", terms)


# ---------------------------------------------------------------------------------------------
# Values at points

def value_at(e, point):
    v = e.subs({SYMBOLS[n]: sympy.Rational(text) for n, text in point.items()}).evalf(30)
    if not v.is_real or not v.is_finite:
        return None
    return float(v)


def point_text(point, names):
    return ",".join(f"{n}={point[n]}" for n in names)


def values_field(e, names):
    pairs = [(point_text(p, names), value_at(e, p)) for p in POINTS]
    pairs = [(p, v) for p, v in pairs if v is not None]
    if len(pairs) < 2:
        return None
    return ";".join(p for p, _ in pairs) + "\t" + ";".join(repr(v) for _, v in pairs)


# ---------------------------------------------------------------------------------------------
# Cases

def diff_cases(rng):
    while True:
        t = expression(rng)
        variable = rng.choice(["x", "y"])
        count = rng.choice([1, 1, 2])
        result = sympy.diff(to_sympy(t), SYMBOLS[variable], count)
        field = values_field(result, ["x", "y"])
        if field:
            yield f"diff\t{prefix(t)}\t{variable}\t{count}\t{field}"


def expand_cases(rng):
    while True:
        t = polynomial(rng, ["x", "y"])
        result = sympy.expand(to_sympy(t))
        field = values_field(result, ["x", "y"])
        if field:
            yield f"expand\t{prefix(t)}\t{len(sympy.Add.make_args(result))}\t{field}"


def integrate_cases(rng):
    while True:
        t = integrand(rng)
        result = sympy.integrate(to_sympy(t), X)
        field = values_field(result, ["x", "y"])
        if field:
            yield f"integrate\t{prefix(t)}\tx\t{field}"


def definite_cases(rng):
    while True:
        t = polynomial(rng, ["x"])
        lower, upper = number(rng), number(rng)
        result = sympy.integrate(to_sympy(t), (X, to_sympy(lower), to_sympy(upper)))
        yield f"definite\t{prefix(t)}\tx\t{prefix(lower)}\t{prefix(upper)}\t{result}"


def substitution(rng):
    swap = [("x", ("sym", "y")), ("y", ("sym", "x"))]
    replace_x = [("x", ("+", [("*", [number(rng), ("sym", "y")]), number(rng)]))]
    replace_both = [("x", ("^", ("sym", "z"), ("int", 2))), ("y", ("+", [("sym", "z"), number(rng)]))]
    return rng.choice([swap, replace_x, replace_both])


def subs_cases(rng):
    while True:
        t = expression(rng)
        pairs = substitution(rng)
        result = to_sympy(t).subs({SYMBOLS[n]: to_sympy(v) for n, v in pairs}, simultaneous=True)
        field = values_field(result, ["x", "y", "z"])
        if field:
            text = ",".join(f"{n}={prefix(v)}" for n, v in pairs)
            yield f"subs\t{prefix(t)}\t{text}\t{field}"


def main():
    rng = random.Random(SEED)
    lines = [
        f"# Written by tests/oracles/symbolic_golden.py with SymPy {sympy.__version__}; do not edit by hand.",
        "# See the script's header for the format and the oracle.",
    ]
    for cases in (diff_cases, expand_cases, integrate_cases, definite_cases, subs_cases):
        generator = cases(rng)
        lines.extend(next(generator) for _ in range(CASES_PER_KIND))
    GOLDEN.parent.mkdir(exist_ok=True)
    GOLDEN.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {len(lines) - 2} cases to {GOLDEN}", file=sys.stderr)


if __name__ == "__main__":
    main()
