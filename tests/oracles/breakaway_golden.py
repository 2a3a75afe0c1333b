#!/usr/bin/python3
"""Golden file of root-locus breakaway and break-in points, tests/golden/control_breakaway.txt.

Regenerate with a Python 3 that has mpmath and sympy installed:

    python3 tests/oracles/breakaway_golden.py

CI never runs this script: tests/capabilities/breakaway_oracle_test.cpp only reads the committed
file. The output is deterministic (a fixed seed, no clock).

The plants
----------
Slow poles between -0.01 and -0.06 (two to four of them, sometimes one twice, sometimes one at
the origin, sometimes a complex pair), one zero in the same band or none, and one fast pole
alpha times faster than the slow band, alpha = 10^u for u uniform in [0, 7]: the fast pole's
size must not blur the slow points. Each coefficient is rounded to a double, and the answer is
computed for the doubles exactly as written, so every row is its own exact problem.

The oracle
----------
At 80 digits: the roots of N D' - N' D (mpmath.polyroots with extra precision), the real ones,
and the gain K = -D(x) / N(x) at each. A point is listed when K |N(x)| exceeds 1e-12 of
sum |d_i| |x|^i (its gain is positive beyond any doubt of rounding); a point whose gain is
positive but below that is listed as optional (it sits at a multiple pole split by the rounding
of the coefficients, with a gain of no practical size), and the test accepts it present or
absent.

Repeated poles and cancellations
--------------------------------
Two further sets from their own seeds, on integer and half-integer numbers that a double holds
exactly: plants whose poles are small integers of multiplicity up to 8 (breakaway polynomials
with multiple roots of every order), and plants whose numerator and denominator share a factor
(a real root or a complex pair), often at a point where the cancelled plant's own branches meet.
A third of the first set are closed loops (s + a)^n at a gain k, where n branches meet.
Their oracle is exact (sympy): the plant is cancelled to M / E, the real roots of M E' - M' E are
isolated exactly with their multiplicities, a root of E (a multiple pole, K = 0) or of M is no
point, and the gain -E/M at the others is evaluated at 60 digits (its sign is never in doubt
there). Each point is listed once per multiplicity; none is optional.

Row format, tab-separated: name, num, den, points (ascending, repeated by multiplicity),
optional points, and the gain at each point of the fourth field; every point and gain as the
12 digits it shows (half to even, from 60 of its digits).
"""

import json
import random

import mpmath as mp
import sympy as sp
from shown_twelve import shown

mp.mp.dps = 80
ROWS = 200
SEED = 7321
REPEATED_ROWS = 120
REPEATED_SEED = 730117
CANCELLED_ROWS = 240
CANCELLED_SEED = 730118
S = sp.symbols("s")


def times(p, q):
    out = [mp.mpf(0)] * (len(p) + len(q) - 1)
    for i, x in enumerate(p):
        for j, y in enumerate(q):
            out[i + j] += x * y
    return out


def derivative(p):
    n = len(p) - 1
    return [p[i] * (n - i) for i in range(n)]


def value(p, x):
    r = mp.mpf(0)
    for c in p:
        r = r * x + c
    return r


def rounded(p):
    return [float(c) for c in p]


def plant(rng):
    poles = [-rng.uniform(0.01, 0.06) for _ in range(rng.randint(2, 4))]
    if rng.random() < 0.3:
        poles.append(poles[0])
    den = [mp.mpf(1)]
    for p in poles:
        den = times(den, [1, -p])
    if rng.random() < 0.3:
        a, b = rng.uniform(0.001, 0.06), rng.uniform(0.001, 0.06)
        den = times(den, [1, 2 * a, a * a + b * b])
    if rng.random() < 0.5:
        den = times(den, [1, 0])
    fast = 0.05 * 10 ** rng.uniform(0, 7)
    den = times(den, [1 / mp.mpf(fast), 1])
    num = [1.0] if rng.random() < 0.5 else [1.0, rng.uniform(0.001, 0.1)]
    return num, rounded(den)


def points(num, den):
    N, D = [mp.mpf(c) for c in num], [mp.mpf(c) for c in den]
    a, b = times(N, derivative(D)), times(derivative(N), D) if len(N) > 1 else [mp.mpf(0)]
    width = max(len(a), len(b))
    P = [x - y for x, y in zip([0] * (width - len(a)) + a, [0] * (width - len(b)) + b)]
    while P and P[0] == 0:
        P = P[1:]
    certain, optional = [], []
    for r in mp.polyroots(P, maxsteps=4000, extraprec=4000):
        if abs(mp.im(r)) > mp.mpf(10) ** -60 * max(1, abs(r)):
            continue
        x = mp.re(r)
        n_x = value(N, x)
        if n_x == 0:
            continue
        K = -value(D, x) / n_x
        scale = sum(abs(d) * abs(x) ** (len(D) - 1 - i) for i, d in enumerate(D))
        if K * abs(n_x) > mp.mpf("1e-12") * scale:
            certain.append((x, K))
        elif K > 0:
            optional.append(x)
    return sorted(certain), sorted(optional)


def twelve(x):
    """The 12 digits x shows, from 60 of its digits (sympy's exact values evaluated first)."""
    return shown(mp.mpf(str(sp.N(x, 60))) if isinstance(x, sp.Basic) else x)


def row(name, num, den, certain, optional):
    return "\t".join([name, json.dumps(num), json.dumps(den), json.dumps([twelve(x) for x, _ in certain]),
                      json.dumps([twelve(x) for x in optional]), json.dumps([twelve(k) for _, k in certain])])


def exact_poly(coefficients):
    return sp.Poly([sp.Rational(c) for c in coefficients], S)


def exact_points(num, den):
    """The points of the cancelled plant, with multiplicity, and their gains (exact oracle)."""
    N, D = exact_poly(num), exact_poly(den)
    G = sp.gcd(N, D)
    M, E = sp.quo(N, G), sp.quo(D, G)
    P = M * E.diff(S) - M.diff(S) * E
    found = []
    if P.is_zero or P.degree() < 1:
        return found
    for r in sp.real_roots(P):
        q = sp.Poly(sp.minimal_polynomial(r, S), S)
        if sp.rem(E, q).is_zero or sp.rem(M, q).is_zero:
            continue
        x = sp.Float(r.evalf(70), 70)
        K = -(E.eval(x) / M.eval(x)).evalf(60)
        if abs(K) < sp.Float("1e-40"):
            raise ValueError("a gain too small to sign at 60 digits")
        if K > 0:
            found.append((x, K))
    return sorted(found, key=lambda p: (p[0], p[1]))


def integer_factors(rng, degree, poles):
    """(s + p) factors, poles drawn from `poles` with repeats, and now and then a complex pair."""
    factors = []
    while degree > 0:
        if degree >= 2 and rng.random() < 0.15:
            factors.append([1, 2, rng.choice([2, 5, 10])])
            degree -= 2
            continue
        times = min(degree, rng.choice([1, 1, 2, 2, 3, 4, 5, 6, 7, 8]))
        factors += [[1, rng.choice(poles)]] * times
        degree -= times
    return factors


def product(factors):
    p = sp.Poly(1, S)
    for f in factors:
        p *= sp.Poly([sp.Rational(c) for c in f], S)
    return p


def float_list(p):
    return [float(c) for c in p.all_coeffs()]


def repeated_plant(rng):
    n = rng.randint(2, 8)
    if rng.random() < 0.3:
        # The closed loop (s + a)^n at K = k: n branches meet at -a, a point of multiplicity n - 1.
        a, k = rng.randint(0, 4), rng.randint(1, 9)
        return [1.0], float_list(product([[1, a]] * n) - sp.Poly(k, S))
    den = product(integer_factors(rng, n, [0, 1, 2, 3, 4, 5]))
    num = product([[1, rng.randint(1, 7)] for _ in range(rng.randint(0, min(2, n - 1)))])
    return float_list(num * rng.choice([1, 2, 3, -1])), float_list(den)


def cancelled_plant(rng):
    common = rng.choice([[[1, rng.choice([0, 0.5, 1, 1.5, 2, 3, -1])]], [[1, 2, 2]],
                         [[1, rng.choice([0.5, 1, 2])], [1, rng.choice([0.5, 3])]]])
    left = 8 - sum(len(f) - 1 for f in common)
    e = integer_factors(rng, rng.randint(1, left), [0, 1, 2, 3, 4])
    m = [[1, rng.choice([1, 2, 3, 5, 0.5])] for _ in range(rng.randint(0, min(2, len(e))))]
    gain = rng.choice([1, 2, 0.5, -1])
    return float_list(product(common + m) * sp.Rational(gain)), float_list(product(common + e))


def exact_rows(name, plant, rng, count):
    lines = []
    while len(lines) < count:
        num, den = plant(rng)
        if len(den) > 9 or len(num) > len(den):
            continue
        lines.append(row(f"{name}_{len(lines) + 1}", num, den, exact_points(num, den), []))
    return lines


def main():
    rng = random.Random(SEED)
    lines = ["# Written by tests/oracles/breakaway_golden.py (mpmath at 80 digits, sympy exact); do not edit "
             "by hand.", "# name\tnum\tden\tpoints\toptional points\tgains"]
    made = 0
    while made < ROWS:
        num, den = plant(rng)
        if len(den) > 9:
            continue
        certain, optional = points(num, den)
        made += 1
        lines.append(row(f"plant_{made}", num, den, certain, optional))
    lines += exact_rows("repeated", repeated_plant, random.Random(REPEATED_SEED), REPEATED_ROWS)
    lines += exact_rows("cancelled", cancelled_plant, random.Random(CANCELLED_SEED), CANCELLED_ROWS)
    with open("tests/golden/control_breakaway.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
