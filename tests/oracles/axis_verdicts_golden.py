#!/usr/bin/python3
"""Golden file of polynomials whose roots lie a hair either side of the imaginary axis or on it,
tests/golden/control_axis_verdicts.txt.

Regenerate with a Python 3 that has sympy and mpmath installed:

    python3 tests/oracles/axis_verdicts_golden.py

CI never runs this script: tests/capabilities/axis_verdicts_test.cpp only reads the committed
file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every coefficient is taken exactly as the double it is. The roots on the imaginary axis are
counted exactly by sympy: for each square-free factor f of p (multiplicity m), the real roots
common to Re f(iy) and Im f(iy), m times each. The other roots are mpmath's roots of each factor
at 60 digits, whose real parts lie 1e-17 and more from 0 here, far beyond their error; the script
stops where one lies within 1e-40 of the axis without being on it, or where the largest real part
lies within 1e-40 of a 12-digit tie. So each polynomial has its count of roots right of the axis,
on it, whether those on it are simple, and its largest real part (exactly 0 when a root lies on
the axis and none right of it) shown to 12 digits.

Each polynomial p (monic) is asked of every page that judges it against the axis:
ctrl_pole_stability (max_real_part, stability), ctrl_pid_closed_loop of the plant 1/p with no
gains (its characteristic polynomial is p: max_real_part, stable), ctrl_ss_eigenvalues of p's
companion matrix (max_real_part, stable), ctrl_dc_gain of 1/p (the gain, or the refusal),
ctrl_nyquist of 1/p with K = 1 (P, Z, N and stable from p and p + 1, or the refusal of a root on
the axis) and ctrl_routh_hurwitz of p where its Routh array has no zero head (rhp_roots, stable).
Two unity loops (N, D), whose closed loop D + N lies a hair left or right of the axis where the
float sum of D and N would round it across, are asked of ctrl_sensitivity_peak (Ms, its decibels,
w_ms and sm at 60 digits: the ratio at w = 0 and at sympy's positive real stationary points) and
of ctrl_error_constants (the plant with the same closed loop and no zero at the origin).

Cases
-----
Real parts +-1e-12, 1e-13, 1e-14, 1e-15 and 1e-16 of a pair r +- wj, of a real root beside a
root -a, and of a pair beside a real root -b (w, a, b drawn with seed 604219); then roots exactly
on the axis: simple pairs, a repeated pair, the origin simple and repeated, the origin with a
pair, a pair beside a root 1e-13 either side of the axis, and the real pair +-1e-13.

File format: tab-separated fields:
    name  key  inputs  outputs
where inputs is the request's JSON object and outputs the JSON object of the values the answer
must show (those it names), or the refusal's text in quotes.
"""

import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath
import sympy
from mpmath import mp, mpf

sys.path.insert(0, str(Path(__file__).resolve().parent))
from capability_rows import write_rows  # noqa: E402
from shown_twelve import shown  # noqa: E402

mp.dps = 60
SEED = 604219
GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_axis_verdicts.txt"
DISTANCES = (1e-12, 1e-13, 1e-14, 1e-15, 1e-16)
AXIS_BAND = mpf("1e-40")
DC_POLE = "G(s) has a pole at s = 0: the DC gain is infinite"
DC_UNSTABLE = "the system is not stable, so its step response has no final value"
OPEN_AXIS = "the open loop has a pole on the imaginary axis (the contour needs an indentation; not handled here)"
CLOSED_AXIS = "a closed-loop pole lies on the imaginary axis: the Nyquist curve passes through -1"

s, y = sympy.symbols("s y")


def exact_poly(coefficients):
    """The doubles, highest power first, as the sympy polynomial of the rationals they are."""
    return sympy.Poly([sympy.Rational(Fraction(c).numerator, Fraction(c).denominator) for c in coefficients], s)


def axis_roots(f):
    """The roots of f (square-free) on the imaginary axis: the real roots common to Re f(iy) and
    Im f(iy)."""
    re, im = sympy.Poly(0, y), sympy.Poly(0, y)
    for (k,), c in f.terms():
        term = sympy.Poly(c * (-1) ** (k // 2) * y**k, y)
        if k % 2 == 0:
            re += term
        else:
            im += term
    common = sympy.gcd(re, im)
    return common.count_roots() if common.degree() >= 1 else 0


def sides(p):
    """(right, on_axis, axis_simple, largest real part shown) of the exact polynomial p."""
    right, on_axis, simple, largest = 0, 0, True, None
    for f, m in sympy.sqf_list(p)[1]:
        on = axis_roots(f)
        coefficients = [mpf(sympy.Rational(c).p) / mpf(sympy.Rational(c).q) for c in f.all_coeffs()]
        roots = mpmath.polyroots(coefficients, maxsteps=2000, extraprec=2000) if f.degree() > 1 else [
            -coefficients[1] / coefficients[0]
        ]
        near = [z for z in roots if abs(mpmath.re(z)) < AXIS_BAND]
        assert len(near) == on, (p, f, near, on)
        on_axis += m * on
        if on and m > 1:
            simple = False
        for z in roots:
            r = mpmath.re(z)
            if abs(r) < AXIS_BAND:
                r = mpf(0)
            right += m * (r > 0)
            largest = r if largest is None else max(largest, r)
    if largest != 0:
        below, above = shown(largest - AXIS_BAND), shown(largest + AXIS_BAND)
        assert below == above, (p, largest)
    return right, on_axis, simple, shown(largest) if largest != 0 else 0.0


def routh_changes(coefficients):
    """The sign changes of the first column of p's Routh array in Fractions, or None where a head
    is zero (the array's special case, refused by the page)."""
    q = [Fraction(c) for c in coefficients]
    width = len(q) // 2 + 1
    rows = [q[0::2] + [Fraction(0)] * (width - len(q[0::2])), q[1::2] + [Fraction(0)] * (width - len(q[1::2]))]
    while len(rows) < len(q):
        a, b = rows[-2], rows[-1]
        if b[0] == 0:
            return None
        rows.append([(b[0] * a[j + 1] - a[0] * b[j + 1]) / b[0] for j in range(width - 1)] + [Fraction(0)])
    heads = [row[0] for row in rows]
    if any(h == 0 for h in heads):
        return None
    return sum((heads[i] > 0) != (heads[i + 1] > 0) for i in range(len(heads) - 1))


def companion(coefficients):
    """The companion matrix of the monic p: ones above the diagonal, -p's coefficients below."""
    n = len(coefficients) - 1
    rows = [[1.0 if j == i + 1 else 0.0 for j in range(n)] for i in range(n - 1)]
    rows.append([-coefficients[n - j] + 0.0 for j in range(n)])
    return rows


def rows_of(name, den):
    p = exact_poly(den)
    right, on_axis, simple, largest = sides(p)
    stable = right == 0 and on_axis == 0
    words = "asymptotically stable" if stable else ("marginally stable" if right == 0 and simple else "unstable")
    yield name, "ctrl_pole_stability", {"den": den}, {"max_real_part": largest, "stability": words}
    pid = {"num": [1.0], "den": den, "Kp": 0.0, "Ki": 0.0, "Kd": 0.0}
    yield name, "ctrl_pid_closed_loop", pid, {"max_real_part": largest, "stable": stable}
    yield name, "ctrl_ss_eigenvalues", {"A": companion(den)}, {"max_real_part": largest, "stable": stable}
    constant = Fraction(den[-1])
    dc = DC_POLE if constant == 0 else DC_UNSTABLE if not stable else None
    gain = shown(1 / constant) if dc is None else None
    yield name, "ctrl_dc_gain", {"num": [1.0], "den": den}, dc or {"dc_gain": gain, "final_value": gain}
    closed_right, closed_axis, _, _ = sides(p + 1)
    nyquist = OPEN_AXIS if on_axis else CLOSED_AXIS if closed_axis else None
    answer = {"P": right, "Z": closed_right, "N": closed_right - right, "stable": closed_right == 0}
    yield name, "ctrl_nyquist", {"num": [1.0], "den": den, "K": 1.0}, nyquist or answer
    changes = routh_changes(den)
    if changes is not None:
        assert changes == right or on_axis, (name, changes, right)
        if on_axis == 0:
            yield name, "ctrl_routh_hurwitz", {"coefficients": den}, {"rhp_roots": right, "stable": stable}


def near_axis(rng):
    for d in DISTANCES:
        for sign, side in ((-1, "left"), (1, "right")):
            r = sign * d
            w = rng.uniform(0.5, 5.0)
            yield f"pair_{side}_{d:g}", [1.0, -2.0 * r, r * r + w * w]
            a = rng.uniform(0.5, 3.0)
            yield f"real_{side}_{d:g}", [1.0, a - r, -a * r]
            b = rng.uniform(0.5, 3.0)
            c2, c1, c0 = -2.0 * r, r * r + w * w, 0.0
            # (s^2 + c2 s + c1)(s + b), each product a double.
            yield f"pair_real_{side}_{d:g}", [1.0, c2 + b, c1 + c2 * b, c1 * b + c0]


ON_AXIS = [
    ("axis_pair_1", [1.0, 0.0, 1.0]),
    ("axis_pair_2.5", [1.0, 0.0, 6.25]),
    ("axis_pair_repeated", [1.0, 0.0, 2.0, 0.0, 1.0]),
    ("origin", [1.0, 0.0]),
    ("origin_left", [1.0, 1.0, 0.0]),
    ("origin_repeated", [1.0, 0.0, 0.0]),
    ("origin_pair", [1.0, 0.0, 1.0, 0.0]),
    ("axis_pair_left_root", [1.0, 1.0, 1.0, 1.0]),
    ("axis_pair_root_left_1e-13", [1.0, 1e-13, 1.0, 1e-13]),
    ("axis_pair_root_right_1e-13", [1.0, -1e-13, 1.0, -1e-13]),
    ("real_pair_1e-13", [1.0, 0.0, -1e-26]),
]


EPS = 2.0**-52
# Unity loops (N, D) whose closed loop D + N, summed exactly, lies a hair left (stable) or right of
# the axis where the float sum of D and N rounds a coefficient across it: s^3 + a s^2 + b s + c is
# stable exactly when a b > c, and a = 1 + N[0] is rounded.
LOOP_SUMS = [
    ("loop_sum_left", [1.2 * EPS, 0.0, 0.0], [1.0, 1.0, 1.0, 1.0 + EPS]),
    ("loop_sum_right", [1.6 * EPS, 0.0, 0.0], [1.0, 1.0, 1.0 + EPS, 1.0 + 3 * EPS]),
]
LOOP_UNSTABLE_S = "the closed loop must be stable"
LOOP_UNSTABLE_E = "the closed loop is not stable: there is no steady-state error"


def sensitivity_peak(num, den):
    """Ms = sup |D(jw)| / |D(jw) + N(jw)| over w >= 0 (N strictly proper, so 1 as w grows), at
    60 digits: the ratio at w = 0 and at the positive real roots of f' g - f g', f = |D(jw)|^2 and
    g = |D(jw) + N(jw)|^2. Its value, its decibels, its frequency and 1 / Ms, each shown."""
    w = sympy.symbols("w", real=True)
    d = exact_poly(den).as_expr().subs(s, sympy.I * w)
    q = (exact_poly(den) + exact_poly(num)).as_expr().subs(s, sympy.I * w)
    f = sympy.Poly(sympy.expand(d * sympy.conjugate(d)), w)
    g = sympy.Poly(sympy.expand(q * sympy.conjugate(q)), w)
    stationary = f.diff(w) * g - f * g.diff(w)
    f_at, g_at = ([mpf(sympy.Rational(c).p) / sympy.Rational(c).q for c in h.all_coeffs()] for h in (f, g))
    candidates = [mpf(0)] + [mpf(str(sympy.N(r, 80))) for r in sympy.Poly(stationary, w).real_roots() if r > 0]
    best_w = max(candidates, key=lambda x: mpmath.polyval(f_at, x) / mpmath.polyval(g_at, x))
    best = mpmath.sqrt(mpmath.polyval(f_at, best_w) / mpmath.polyval(g_at, best_w))
    return {"Ms": shown(best), "Ms_db": shown(20 * mpmath.log10(best)), "w_ms": shown(best_w), "sm": shown(1 / best)}


def loop_rows(name, num, den):
    """The loop's sensitivity peak, and the steady-state error of the plant with the same closed
    loop and no zero at the origin (1 moved from D's constant term to N's)."""
    closed = exact_poly(den) + exact_poly(num)
    right, on_axis, _, _ = sides(closed)
    stable = right == 0 and on_axis == 0
    yield name, "ctrl_sensitivity_peak", {"num": num, "den": den}, sensitivity_peak(num, den) if stable else LOOP_UNSTABLE_S
    error_num, error_den = num[:-1] + [num[-1] + 1.0], den[:-1] + [den[-1] - 1.0]
    assert exact_poly(error_num) + exact_poly(error_den) == closed
    k_static = Fraction(error_num[-1]) / Fraction(error_den[-1])
    error = {"system_type": 0, "K_static": shown(k_static), "ess": shown(1 / (1 + k_static))}
    inputs = {"num": error_num, "den": error_den, "input": "step", "A": 1.0}
    yield name, "ctrl_error_constants", inputs, error if stable else LOOP_UNSTABLE_E


def main():
    rng = random.Random(SEED)
    rows = []
    for name, den in list(near_axis(rng)) + ON_AXIS:
        rows.extend(rows_of(name, den))
    for name, num, den in LOOP_SUMS:
        rows.extend(loop_rows(name, num, den))
    write_rows(GOLDEN, "axis_verdicts_golden.py", rows)


if __name__ == "__main__":
    main()
