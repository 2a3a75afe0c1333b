#!/usr/bin/python3
"""Golden file of the poles and zeros that the engine reports, tests/golden/control_poles.txt.

Regenerate with a Python 3 that has mpmath and sympy installed:

    python3 tests/oracles/poles_golden.py

CI never runs this script: tests/capabilities/poles_oracle_test.cpp only reads the committed
file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every coefficient is taken exactly as the double it is. sympy splits the exact polynomial into
its square-free factors (so a root of multiplicity m is one simple root counted m times), and
mpmath finds each factor's roots at 80 digits; a root of a polynomial built from known factors
must agree with its factor's to 60 digits, or the script stops. The roots are shown by the rule
of tests/oracles/tidied_roots.py: each part rounded once to 12 significant digits, a root whose
rounded modulus is at most 1e-12 min(1, the largest) is 0.0, a real part at most 1e-12 of its
root's modulus is 0.0, and a pair within 1e-9 max(1, |z|) of the axis is two real roots. The
stability class (an axis pole within 1e-9 max(1, |p|), a repeat within 1e-7, each on the root's
true rounded modulus), the largest real part and the stable flag follow from the roots as shown.

Cases
-----
For ctrl_poles_zeros, ctrl_pole_stability and ctrl_pid_closed_loop, polynomials with integer
coefficients built from linear factors (q s + p), quadratic factors with a complex pair, and
for the stability classes the factors s and s^2 + k^2 on the imaginary axis, one of them of
multiplicity 1 to 8 (each multiplicity equally often); transfer functions whose numerator and
denominator share a factor of some multiplicity (an exact pole/zero cancellation, which the
capability must show in both lists alike); and polynomials whose roots are decimals (s + 0.35)^m
typed as the doubles of their expanded coefficients, whose exact roots are the clusters those
doubles have. For the PID loop the closed-loop polynomial is chosen first and the plant and
gains are made to give it exactly.

File format: tab-separated fields:
    name  key  inputs  outputs
where inputs is the request's JSON object and outputs the JSON object of the values the answer
must show, every number the double it must be.
"""

import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath
import sympy
from mpmath import mp, mpf

from capability_rows import write_rows
from tidied_roots import largest_real_part, pole_class, tidied

mp.dps = 80

SEED = 550101
CASES_PER_MULTIPLICITY = 10
HERE = Path(__file__).resolve().parent.parent
GOLDEN = HERE / "golden" / "control_poles.txt"
S = sympy.Symbol("s")


# ---- Polynomials as coefficient lists, highest power first.


def multiply(a, b):
    out = [0] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            out[i + j] += x * y
    return out


def product(factors):
    p = [1]
    for f in factors:
        p = multiply(p, f)
    return p


def linear(rng):
    q = rng.choice([1, 1, 1, 2, 3, 4])
    return [q, rng.randint(-9, 9) or 1]


def complex_pair(rng):
    """s^2 + b s + c with b^2 < 4c: a pair off the real axis."""
    while True:
        b, c = rng.randint(-8, 8), rng.randint(1, 40)
        if b * b < 4 * c:
            return [1, b, c]


def axis_factor(rng):
    return rng.choice([[1, 0], [1, 0, rng.randint(1, 9) ** 2]])


def degree(p):
    return len(p) - 1


def fill(rng, factors, limit, axis=False):
    """More random factors, each maybe repeated, up to the degree limit."""
    while True:
        kinds = [linear, complex_pair] + ([axis_factor] if axis else [])
        f = rng.choice(kinds)(rng)
        times = rng.choice([1, 1, 1, 2, 3])
        room = limit - degree(product(factors))
        if times * degree(f) > room:
            return factors
        factors = factors + [f] * times
        if rng.random() < 0.3:
            return factors


def main_factor(rng, m, limit, axis=False):
    kinds = [linear] + ([complex_pair] if 2 * m <= limit else []) + ([axis_factor] if axis else [])
    while True:
        f = rng.choice(kinds)(rng)
        if m * degree(f) <= limit:
            return [f] * m


# ---- The oracle.


def exact_roots(coefficients):
    """Every root of the exact polynomial of these numbers with its multiplicity, at 80 digits."""
    poly = sympy.Poly([sympy.Rational(Fraction(c)) for c in coefficients], S)
    _, factors = poly.sqf_list()
    found = []
    for factor, multiplicity in factors:
        if factor.degree() == 0:
            continue
        q = [mpf(int(c.p)) / int(c.q) for c in factor.all_coeffs()]
        if factor.degree() == 1:
            roots = [-q[1] / q[0]]
        else:
            roots, error = mpmath.polyroots(q, maxsteps=4000, extraprec=4000, error=True)
            if error > mpf(10) ** -60:
                sys.exit(f"roots of {factor} only to {error}")
        found += [mpmath.mpc(r) for r in roots for _ in range(multiplicity)]
    return found


def check_against_factors(found, factors):
    """The roots of a polynomial built from known factors must be theirs."""
    expected = []
    for f in factors:
        expected += exact_roots(f) if degree(f) > 0 else []
    if len(expected) != len(found):
        sys.exit(f"{len(found)} roots for {len(expected)}")
    left = list(found)
    for e in expected:
        nearest = min(range(len(left)), key=lambda k: abs(left[k] - e))
        if abs(left[nearest] - e) > mpf(10) ** -60 * max(1, abs(e)):
            sys.exit(f"root {e} not found: {left}")
        left.pop(nearest)


def round12(x):
    """A double rounded to 12 significant digits, as the engine rounds its results."""
    return float(format(x, ".12g")) + 0.0


# ---- Cases.


def decimal_cluster(rng, m):
    """(s + a)^m with a a decimal, expanded exactly and typed as the doubles of its coefficients."""
    a = Fraction(rng.randint(1, 99), rng.choice([10, 100])) * rng.choice([-1, 1])
    p = product([[Fraction(1), a]] * m)
    return [float(c) for c in p]


def poles_zeros_cases(rng):
    for m in range(1, 9):
        for k in range(CASES_PER_MULTIPLICITY):
            factors = fill(rng, main_factor(rng, m, 8), 8)
            num = product(fill(rng, [], rng.randint(0, 3)))
            den = product(factors)
            check_against_factors(exact_roots(den), factors)
            yield f"multiple_{m}_{k}", num, den
            shared = main_factor(rng, m, 8)
            den_factors = fill(rng, shared, 8)
            num_factors = fill(rng, shared, 8)
            num, den = product(num_factors), product(den_factors)
            check_against_factors(exact_roots(num), num_factors)
            yield f"cancelled_{m}_{k}", num, den
        yield f"decimals_{m}", [1], decimal_cluster(rng, m)


def poles_zeros(name, num, den):
    zeros, poles = tidied(num), tidied(den)
    gain = round12(num[0] / den[0])
    outputs = {"zeros": [z.as_json() for z in zeros], "poles": [p.as_json() for p in poles], "gain": gain}
    return [name, "ctrl_poles_zeros", {"num": num, "den": den}, outputs]


def pole_stability_cases(rng):
    for m in range(1, 9):
        for k in range(CASES_PER_MULTIPLICITY):
            factors = fill(rng, main_factor(rng, m, 9, axis=True), 9, axis=True)
            den = product(factors)
            check_against_factors(exact_roots(den), factors)
            yield f"multiple_{m}_{k}", den
        yield f"decimals_{m}", decimal_cluster(rng, m)


def pole_stability(name, den):
    poles = tidied(den)
    outputs = {"poles": [p.as_json() for p in poles], "max_real_part": largest_real_part(poles),
               "stability": pole_class(poles)}
    return [name, "ctrl_pole_stability", {"den": den}, outputs]


def pid_cases(rng):
    """A closed-loop polynomial T of degree n + 1 with a root of multiplicity m, and a plant 1/D and
    gains with s D + Kd s^2 + Kp s + Ki = T: D takes T's higher terms, the gains the rest."""
    for m in range(1, 9):
        for k in range(CASES_PER_MULTIPLICITY):
            factors = fill(rng, main_factor(rng, m, 9), 9)
            T = product(factors)
            if degree(T) < 3:
                factors = factors + [linear(rng)] * (3 - degree(T))
                T = product(factors)
            n = degree(T) - 1
            d_s2, d_s = rng.randint(-20, 20), rng.randint(-20, 20)
            den = T[:n - 1] + [d_s2, d_s]
            Kd, Kp, Ki = T[n - 1] - d_s2, T[n] - d_s, T[n + 1]
            check_against_factors(exact_roots(T), factors)
            yield f"multiple_{m}_{k}", den, Kp, Ki, Kd, T


def pid_closed_loop(name, den, Kp, Ki, Kd, T):
    poles = tidied(T)
    largest = largest_real_part(poles)
    outputs = {"char_poly": [float(c) for c in T], "poles": [p.as_json() for p in poles], "max_real_part": largest,
               "stable": largest < 0}
    inputs = {"num": [1], "den": den, "Kp": Kp, "Ki": Ki, "Kd": Kd}
    return [name, "ctrl_pid_closed_loop", inputs, outputs]


def main():
    rng = random.Random(SEED)
    rows = [poles_zeros(*c) for c in poles_zeros_cases(rng)]
    rows += [pole_stability(*c) for c in pole_stability_cases(rng)]
    rows += [pid_closed_loop(*c) for c in pid_cases(rng)]
    write_rows(GOLDEN, "poles_golden.py", rows)


if __name__ == "__main__":
    main()
