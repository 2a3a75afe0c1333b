#!/usr/bin/python3
"""Golden file of root-locus breakaway and break-in points, tests/golden/control_breakaway.txt.

Regenerate with a Python 3 that has mpmath installed:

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
"""

import json
import random

import mpmath as mp

mp.mp.dps = 80
ROWS = 200
SEED = 5150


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
            certain.append(x)
        elif K > 0:
            optional.append(x)
    return sorted(certain), sorted(optional)


def main():
    rng = random.Random(SEED)
    lines = ["# Written by tests/oracles/breakaway_golden.py (mpmath at 80 digits); do not edit by hand.",
             "# name\tnum\tden\tpoints\toptional points"]
    made = 0
    while made < ROWS:
        num, den = plant(rng)
        if len(den) > 9:
            continue
        certain, optional = points(num, den)
        made += 1
        lines.append("\t".join([f"plant_{made}", json.dumps(num), json.dumps(den),
                                json.dumps([float(x) for x in certain]),
                                json.dumps([float(x) for x in optional])]))
    with open("tests/golden/control_breakaway.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
