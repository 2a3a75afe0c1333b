#!/usr/bin/python3
"""Golden file for the real Lambert W of the pack's expression trees, tests/golden/lambert_w.txt.

Regenerate with a CPython 3.11 that has mpmath installed:

    python3 tests/oracles/lambert_w_golden.py

CI never runs this script: tests/symbolic/lambert_w_golden_test.cpp only reads the committed file.
The output is deterministic (fixed seed).

The oracle
----------
mpmath's lambertw on branch 0 and branch -1, evaluated at 240 bits at the exact value of each
double x, then rounded to the nearest double. The sweep covers both branches over their whole
real domain: from just above -1/e (distances 10**-1 down to 10**-16 and the first doubles above
it), through the switch points of the starting guesses (p = 0.001 and 0.5, x = 3), to the
largest doubles on the principal branch and to the smallest negative doubles on the lower
branch, plus log-spaced and random points. Each line also carries dW/dx = W / (x (1 + W)) so
that a test can allow for the conditioning near -1/e, where an error of one unit in the last
place of 1 + e x moves W by many units in its last place.

Line format (fields separated by tabs):

    <branch 0 or -1>  <x as float.hex()>  ok  <W as float.hex()>  <dW/dx as repr, or inf>
    <branch 0 or -1>  <x as float.hex()>  err <message>

An err line is written where mpmath's value is not real (x below -1/e beyond the branch-point
slack of the algorithm, or the lower branch at x >= 0).
"""

import math
import random
import sys
from pathlib import Path

import mpmath

GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "lambert_w.txt"
SEED = 20261214
PREC = 240
BELOW = "LambertW below -1/e has no real value"
LOWER_RANGE = "the lower branch of LambertW is real only for -1/e <= x < 0"


def exact_inverse_e():
    with mpmath.workprec(PREC):
        return -mpmath.exp(-1)


def doubles_above_branch_point():
    """Doubles just above -1/e: the first few, and at distances 10**-k."""
    branch = exact_inverse_e()
    first = float(branch)
    while mpmath.mpf(first) < branch:
        first = math.nextafter(first, 0.0)
    xs = [first]
    for _ in range(8):
        xs.append(math.nextafter(xs[-1], 0.0))
    for k in range(1, 17):
        x = float(branch + mpmath.mpf(10) ** -k)
        if mpmath.mpf(x) >= branch:
            xs.append(x)
    return xs


def logspaced(lo_exp, hi_exp, per_decade):
    xs = []
    for i in range(int((hi_exp - lo_exp) * per_decade) + 1):
        xs.append(10.0 ** (lo_exp + i / per_decade))
    return xs


def principal_points(rng):
    inv_e = float(exact_inverse_e())
    xs = doubles_above_branch_point()
    xs += [0.0, 5e-324, -5e-324, 1e-300, 0.5, 1.0, 2.0, 2.9999999999999996, 3.0, 3.0000000000000004, 10.0,
           math.e, 1e10, 1e100, 1e300, sys.float_info.max]
    xs += logspaced(-300, 308, 2)
    xs += [-x for x in logspaced(-300, -0.44, 3)]  # -1e-300 up to about -0.363
    # The switch between the series and the iteration: p = sqrt(2 (1 + e x)) = 0.001 and 0.5.
    for p in (0.001, 0.5):
        x = (p * p / 2 - 1) / math.e
        xs += [x, math.nextafter(x, 0.0), math.nextafter(x, -1.0)]
    xs += [rng.uniform(inv_e, 0.0) for _ in range(60)]
    xs += [rng.uniform(0.0, 20.0) for _ in range(60)]
    return xs


def lower_points(rng):
    inv_e = float(exact_inverse_e())
    xs = doubles_above_branch_point()
    xs += [-x for x in logspaced(-300, -0.44, 3)]
    xs += [-5e-324, -1e-300, -0.1, -0.25, -0.3]
    for p in (0.001, 0.5):
        x = (p * p / 2 - 1) / math.e
        xs += [x, math.nextafter(x, 0.0), math.nextafter(x, -1.0)]
    xs += [rng.uniform(inv_e, 0.0) for _ in range(60)]
    # Refused: x >= 0 on the lower branch, and x well below -1/e on either.
    xs += [0.0, 1.0, -0.37, -1.0]
    return xs


def case_line(branch, x):
    head = "%d\t%s\t" % (branch, float.hex(x))
    with mpmath.workprec(PREC):
        mx = mpmath.mpf(x)
        if mx < exact_inverse_e():
            return head + "err\t" + BELOW
        if branch == -1 and x >= 0:
            return head + "err\t" + LOWER_RANGE
        if x == 0:
            return head + "ok\t%s\t%r" % (float.hex(0.0), 1.0)
        w = mpmath.lambertw(mx, branch)
        if mpmath.im(w) != 0:
            raise SystemExit("mpmath gave a complex W at %r on branch %d" % (x, branch))
        w = mpmath.re(w)
        derivative = w / (mx * (1 + w)) if w != -1 else mpmath.inf
        slope = float(derivative)
        return head + "ok\t%s\t%r" % (float.hex(float(w)), slope)


def main():
    rng = random.Random(SEED)
    lines = []
    for branch, points in ((0, principal_points(rng)), (-1, lower_points(rng))):
        seen = set()
        for x in points:
            if x in seen:
                continue
            seen.add(x)
            lines.append(case_line(branch, x))
    with open(GOLDEN, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Written by tests/oracles/lambert_w_golden.py with mpmath %s; do not edit by hand.\n"
                % mpmath.__version__)
        f.write("# branch<TAB>x<TAB>ok<TAB>W<TAB>dW/dx | err<TAB>message\n")
        for line in lines:
            f.write(line + "\n")
    print("lambert_w.txt %d cases" % len(lines))


if __name__ == "__main__":
    main()
