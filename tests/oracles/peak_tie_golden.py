"""Writes tests/golden/control_peak_ties.txt: H-infinity norms and sensitivity peaks whose
candidate peaks tie exactly, or whose numbers are exact 12-digit ties, at rational frequencies.

- Mirror plants K s^4 / (P(s) P*(s)), P two lightly damped dyadic quadratics and P* its reverse:
  |G(j/w)| = |G(jw)|, so every stationary point u = w^2 has its twin 1/u of the same value, the
  peak among them, and u = 1 is stationary too. K puts the value at u = 1, no peak, on a tie
  t = d.ddddddddddd5 x 10^e; the first row, K = 1, has its inverse |P(j)|^2 on one.
- Plants K Om s (s^2 + Om^2) / ((s^2 + d1 Om s + Om^2)(s^2 + d2 Om s + Om^2)): |G|^2 is
  x / ((x + d1^2)(x + d2^2)) in x = (Om^2 - u)^2 / (Om^2 u), largest at x = d1 d2; with d1 d2 =
  (1/r - r)^2 the two peaks are at w = r Om and Om / r, rational, and K puts their value
  K / (d1 + d2) on a tie.
- First-order lags 1 / (s + t), t a tie: the peak at w = 0, its inverse the tie.
- The ties of the other rows have a 5 in their denominator, so no ball of one is exact.
- Loops L = 25 (b - a) Om s / (25 (s^2 + a Om s + Om^2)): |S|^2 = (x + a^2) / (x + b^2), the peak a / b
  at w = Om; a / b, b / a (the modulus margin) or Om on a tie.
- Loops whose open and closed loop are products of two quadratics s^2 + c Om s + Om^2 (open d1,
  d2; closed e1, e2): |S|^2 = (x + d1^2)(x + d2^2) / ((x + e1^2)(x + e2^2)), the pair found in a
  grid of eighths with its largest value at x = (1/r - r)^2, two peaks at w = r Om and Om / r.

The oracle forms |A(jw)|^2 and |B(jw)|^2 exactly (sympy, the inputs as the doubles they read as),
factors f'g - fg' over the rationals, sets aside the factors shared with f or g, and takes the
value at u = 0 and at every positive real root: exactly at a rational root (a square root of a
rational square exact), at 60 digits (mpmath's polyroots) elsewhere. Of values equal to 50 digits
(or exactly) the lowest frequency is kept. Each shown number is rounded to 12 digits half to even
on its exact value where it is rational. Seed 38113, used by no other golden.

Regenerate: python3 tests/oracles/peak_tie_golden.py

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <outputs as JSON: each a number, 12 digits>
"""

import json
import random
from fractions import Fraction as F
from pathlib import Path

import mpmath
import sympy
from mpmath import mp, mpf
from shown_twelve import shown

mp.dps = 60
GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_peak_ties.txt"
SEED = 38113
PER_KIND = 6
u = sympy.Symbol("u")


def tie(rng, low_exponent, high_exponent, fives=1, most_bits=53):
    """A 12-digit tie t in [10^e, 10^(e+1)), e drawn from the range: 12 - e decimals, the last a 5,
    t = k / (2^m 5^fives) with k of at most `most_bits` bits. With fives = 1 no ball of t is exact;
    a coefficient that is t times a multiple of 5^fives is a double."""
    while True:
        e = rng.randint(low_exponent, high_exponent)
        m = 12 - e
        step = 5 ** (m - fives)
        k = rng.randrange(10**12 // step, 10**13 // step + 1)
        t = F(k * step, 10**m)
        if k % 2 == 1 and (fives == 0 or k % 5) and k.bit_length() <= most_bits and 10**e <= t < 10 ** (e + 1):
            return t


def exact(xs):
    return [F(float(x)) for x in xs]


def jw_square(coefficients):
    """R(u)^2 + u I(u)^2 for A(jw) = R(u) + j w I(u)."""
    R = sympy.Poly(0, u)
    I = sympy.Poly(0, u)
    for k, c in enumerate(reversed(coefficients)):
        term = sympy.Rational(c.numerator, c.denominator) * (-1) ** (k // 2) * sympy.Poly(u ** (k // 2), u)
        if k % 2 == 0:
            R += term
        else:
            I += term
    return R * R + sympy.Poly(u, u) * I * I


def rational_sqrt(q):
    """sqrt(q) as a Fraction where q is the square of one, else None."""
    q = F(q)
    a, b = sympy.integer_nthroot(q.numerator, 2), sympy.integer_nthroot(q.denominator, 2)
    return F(int(a[0]), int(b[0])) if a[1] and b[1] else None


def as_mpf(x):
    return mpf(x.numerator) / x.denominator if isinstance(x, F) else x


def fraction(x):
    """A sympy rational as a Fraction."""
    return F(int(x.p), int(x.q))


def candidates(f, g):
    """(u, value^2) at u = 0 and at the positive stationary points: Fractions where exact."""
    out = [(F(0), fraction(f.eval(0)) / fraction(g.eval(0)))]
    h = f.diff(u) * g - f * g.diff(u)
    for factor, _ in h.factor_list()[1]:
        if factor.degree() < 1 or sympy.gcd(factor, f).degree() > 0 or sympy.gcd(factor, g).degree() > 0:
            continue
        if factor.degree() == 1:
            a, b = factor.all_coeffs()
            root = -b / a
            if root > 0:
                out.append((fraction(root), fraction(f.eval(root)) / fraction(g.eval(root))))
            continue
        for z in mpmath.polyroots([as_mpf(fraction(c)) for c in factor.all_coeffs()], maxsteps=400, extraprec=400):
            if abs(mpmath.im(z)) <= mpf(10) ** -45 * abs(z) and mpmath.re(z) > 0:
                x = mpmath.re(z)
                at = [mpmath.polyval([as_mpf(fraction(c)) for c in p.all_coeffs()], x) for p in (f, g)]
                out.append((x, at[0] / at[1]))
    return out


def peak(A, B):
    """(value, w) of the peak of |A(jw)| / |B(jw)|, the lowest w among equal values."""
    best = None
    for at, square in sorted(candidates(jw_square(A), jw_square(B)), key=lambda c: as_mpf(c[0])):
        if best is None:
            best = (at, square)
            continue
        higher = square > best[1] if isinstance(square, F) and isinstance(best[1], F) else (
            as_mpf(square) - as_mpf(best[1]) > mpf(10) ** -50 * as_mpf(best[1]))
        if higher:
            best = (at, square)
    at, square = best
    value = (rational_sqrt(square) if isinstance(square, F) else None) or mpmath.sqrt(as_mpf(square))
    w = (rational_sqrt(at) if isinstance(at, F) else None) or mpmath.sqrt(as_mpf(at))
    return value, w


def decibels(x):
    return 20 * mpmath.log10(as_mpf(x))


def hinf_row(num, den):
    value, w = peak(exact(num), exact(den))
    return "ctrl_hinf_norm", {"num": num, "den": den}, {
        "hinf": shown(value), "hinf_db": shown(decibels(value)), "w_peak": shown(w)}


def sensitivity_row(num, den):
    numbers, denominator = exact(num), exact(den)
    closed = [F(0)] * (len(denominator) - len(numbers)) + numbers
    closed = [a + b for a, b in zip(closed, denominator)]
    value, w = peak(denominator, closed)
    return "ctrl_sensitivity_peak", {"num": num, "den": den}, {
        "Ms": shown(value), "Ms_db": shown(decibels(value)), "w_ms": shown(w), "sm": shown(1 / value)}


def multiply(p, q):
    out = [F(0)] * (len(p) + len(q) - 1)
    for i, a in enumerate(p):
        for j, b in enumerate(q):
            out[i + j] += a * b
    return out


def to_floats(p):
    floats = [float(c) for c in p]
    assert all(F(x) == c for x, c in zip(floats, p)), "a coefficient is no double"
    while floats and floats[0] == 0:
        floats.pop(0)
    return floats


def quadratic(rng):
    """s^2 + c s + w0^2, lightly damped, dyadic."""
    w0 = F(rng.randint(2, 24), 8)
    return [F(1), F(rng.randint(1, 8), 16), w0 * w0]


def mirror_plant(rng):
    while True:
        P = multiply(quadratic(rng), quadratic(rng))
        den = to_floats(multiply(P, list(reversed(P))))
        re_j, im_j = P[4] - P[2] + P[0], P[3] - P[1]
        at_one = re_j * re_j + im_j * im_j  # |P(j)|^2, the inverse of |G(j)| for K = 1
        K = tie(rng, -3, 0, most_bits=36) * at_one
        if F(float(K)) != K:
            continue
        num = [float(K), 0.0, 0.0, 0.0, 0.0]
        value, _ = peak(exact(num), exact(den))
        if as_mpf(value) > as_mpf(K / at_one) * (1 + mpf(10) ** -6):
            return hinf_row(num, den)


def rational_pair_plant(rng):
    r = rng.choice([F(1, 2), F(1, 4), F(1, 8)])
    square = (1 / r - r) ** 2
    while True:
        d1 = (1 / r - r) * F(2) ** rng.randint(-3, 3) * rng.choice([1, 3, F(1, 3)])
        d2 = square / d1
        if F(float(d1)) == d1 and F(float(d2)) == d2 and (d1 + d2).numerator % 5 == 0:
            break
    Om = F(2) ** rng.randint(-6, 6)
    K = tie(rng, -2, 2, most_bits=36) * (d1 + d2)
    num = [K * Om, 0, K * Om**3, 0]
    den = multiply([F(1), d1 * Om, Om * Om], [F(1), d2 * Om, Om * Om])
    return hinf_row(to_floats(num), to_floats(den))


def first_order_lag(rng):
    return hinf_row([1.0], [1.0, float(tie(rng, -2, 4, fives=0))])


def resonant_loop(rng, tied):
    """25 (s^2 + a Om s + Om^2) as the denominator, so that Om^2 with 5 in its denominator has
    its double too."""
    a, b, Om = F(rng.randint(2, 40), 8), F(rng.randint(1, 15), 16), F(2) ** rng.randint(-4, 4)
    if tied == "Ms":
        b *= 5
        a = tie(rng, 0, 2, most_bits=40) * b
    elif tied == "sm":
        a *= 5
        b = tie(rng, -1, -1, most_bits=40) * a
    else:
        Om = tie(rng, 1, 3, most_bits=24)
        a, b = F(rng.randint(9, 40), 8), F(rng.randint(1, 8), 8)
    return sensitivity_row(to_floats([25 * (b - a) * Om, 0]), to_floats([F(25), 25 * a * Om, 25 * Om * Om]))


def sensitivity_pairs():
    """The grid of eighths: open d1 <= d2, closed e1 <= e2, their largest value at x0 = (1/r - r)^2
    (1 / (x0 + d1^2) + 1 / (x0 + d2^2) = 1 / (x0 + e1^2) + 1 / (x0 + e2^2)), above 1 and the
    value at x = 0 and at every x of a grid."""
    eighths = [F(k, 8) for k in range(1, 65)]
    found = []
    for r in (F(1, 2), F(1, 4)):
        x0 = (1 / r - r) ** 2
        for d1 in eighths:
            for e1 in eighths:
                for e2 in (e for e in eighths if e >= e1):
                    rest = 1 / (x0 + e1 * e1) + 1 / (x0 + e2 * e2) - 1 / (x0 + d1 * d1)
                    if rest <= 0 or 1 / rest <= x0:
                        continue
                    d2 = rational_sqrt(1 / rest - x0)
                    if d2 is None or d2 < d1 or d2.denominator & (d2.denominator - 1):
                        continue
                    S = lambda x: (x + d1 * d1) * (x + d2 * d2) / ((x + e1 * e1) * (x + e2 * e2))
                    top = S(x0)
                    grid = [F(k, 16) for k in range(2000)] + [F(2) ** k for k in range(60)]
                    if top > 1 and all(S(x) < top or x == x0 for x in grid):
                        found.append((r, d1, d2, e1, e2))
    return found


def paired_loop(rng, found):
    r, d1, d2, e1, e2 = rng.choice(found)
    Om = F(2) ** rng.randint(-5, 5)
    section = lambda c: [F(1), c * Om, Om * Om]
    D = multiply(section(d1), section(d2))
    closed = multiply(section(e1), section(e2))
    N = [c - d for c, d in zip(closed, D)]
    if N[1] == 0:
        return None
    return sensitivity_row(to_floats(N[1:]), to_floats(D))


def main():
    rng = random.Random(SEED)
    rows = [
        # The first fault's plant: the inverse at u = 1 is 577.5634765625, the peaks at u and 1/u.
        hinf_row([1.0, 0.0, 0.0, 0.0, 0.0],
                 [36, 15.625, 482.953125, 109.453125, 1471.4697265625, 109.453125, 482.953125, 15.625, 36]),
    ]
    for _ in range(PER_KIND):
        rows.append(mirror_plant(rng))
        rows.append(rational_pair_plant(rng))
        rows.append(first_order_lag(rng))
    for tied in ("Ms", "sm", "w"):
        rows.extend(resonant_loop(rng, tied) for _ in range(PER_KIND // 2))
    found = sensitivity_pairs()
    while sum(r[0] == "ctrl_sensitivity_peak" for r in rows) < 3 * (PER_KIND // 2) + PER_KIND:
        row = paired_loop(rng, found)
        if row:
            rows.append(row)
    with open(GOLDEN, "w") as out:
        for key, inputs, outputs in rows:
            out.write(f"{key}\t{json.dumps(inputs)}\tok {json.dumps(outputs)}\n")


if __name__ == "__main__":
    main()
