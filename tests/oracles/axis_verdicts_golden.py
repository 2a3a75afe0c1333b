#!/usr/bin/python3
"""Golden file of polynomials whose roots lie a hair either side of the imaginary axis or on it,
tests/golden/control_axis_verdicts.txt.

Regenerate with a Python 3 that has sympy and mpmath installed:

    python3 tests/oracles/axis_verdicts_golden.py

CI never runs this script: tests/capabilities/axis_verdicts_test.cpp only reads the committed
file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every coefficient is taken exactly as the double it is. The roots of the exact polynomial are
found at 60 digits and tidied as the pages show them, by the rule of tests/oracles/tidied_roots.py:
a root negligible beside the others is 0, a real part at most 1e-12 of its root's modulus is 0.0,
any other part its 12 digits, a pair within 1e-9 max(1, |z|) of the real axis is real. Each page's
answer is read from those shown roots as tests/oracles/stability_pages.py says: a pole within
1e-9 max(1, |p|) of the axis lies on it (and two such within 1e-7 are one repeated pole), and the
largest shown real part decides whether every pole lies left of it. So a real part of 1e-12 beside
a pair of modulus 2 is shown and judged as it is, while one of 1e-13 is shown 0.0 and judged on
the axis, whichever side the doubles put it. The Routh array alone stays exact: the sign changes
of its first column in fractions, which must count the exact roots right of the axis.

Each polynomial p (monic) is asked of every page that judges it against the axis:
ctrl_pole_stability (max_real_part, stability), ctrl_pid_closed_loop of the plant 1/p with no
gains (its characteristic polynomial is p: max_real_part, stable), ctrl_ss_eigenvalues of p's
companion matrix (max_real_part, stable, of the eigenvalues shown with the 1e-12 rule alone),
ctrl_dc_gain of 1/p (the gain, or the refusal), ctrl_nyquist of 1/p with K = 1 (P, Z, N and
stable from p and p + 1, or the refusal of a root in the axis band) and ctrl_routh_hurwitz of p
where its Routh array has no zero head (rhp_roots, stable). Two unity loops (N, D), whose closed
loop D + N lies a hair left or right of the axis where the float sum of D and N would round it
across, are asked of ctrl_sensitivity_peak (Ms, its decibels, w_ms and sm at 60 digits: the ratio
at w = 0 and at sympy's positive real stationary points) and of ctrl_error_constants (the plant
with the same closed loop and no zero at the origin); both judge the loop by its exact Routh
array.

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
from mpmath import mpf

sys.path.insert(0, str(Path(__file__).resolve().parent))
import stability_pages as pages  # noqa: E402
from capability_rows import write_rows  # noqa: E402
from shown_twelve import shown  # noqa: E402
from tidied_roots import as_fractions, at_most, exact_poly, true_roots  # noqa: E402

SEED = 604219
GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_axis_verdicts.txt"
DISTANCES = (1e-12, 1e-13, 1e-14, 1e-15, 1e-16)

s = sympy.Symbol("s")


def exact_right(coefficients):
    """The count of the exact roots right of the axis (none may lie on it)."""
    return sum(not at_most(r.real(), 0) for r in true_roots(coefficients))


def rows_of(name, den):
    yield name, "ctrl_pole_stability", {"den": den}, {k: pages.pole_stability(den)[k] for k in ("max_real_part",
                                                                                                  "stability")}
    pid = {"num": [1.0], "den": den, "Kp": 0.0, "Ki": 0.0, "Kd": 0.0}
    yield name, "ctrl_pid_closed_loop", pid, pages.pid_closed_loop([1.0], den, 0.0, 0.0, 0.0)
    A = pages.companion(den)
    yield name, "ctrl_ss_eigenvalues", {"A": A}, pages.ss_eigenvalues(A)
    yield name, "ctrl_dc_gain", {"num": [1.0], "den": den}, pages.dc_gain([1.0], den)
    yield name, "ctrl_nyquist", {"num": [1.0], "den": den, "K": 1.0}, pages.nyquist([1.0], den, 1.0)
    changes = pages.routh_changes(den)
    if changes is not None:
        assert changes == exact_right(den), (name, changes)
        yield name, "ctrl_routh_hurwitz", {"coefficients": den}, {"rhp_roots": changes, "stable": changes == 0}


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
    changes = pages.routh_changes(as_fractions(closed))
    assert changes is not None and changes == exact_right(as_fractions(closed)), (name, changes)
    stable = changes == 0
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
