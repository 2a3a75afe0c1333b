#!/usr/bin/python3
"""Golden file of the zero- and first-order hold equivalents, tests/golden/control_c2d_holds.txt.

Regenerate with a Python 3 that has mpmath installed:

    python3 tests/oracles/c2d_hold_golden.py

CI never runs this script: tests/capabilities/hold_equivalents_oracle_test.cpp only reads the
committed file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every input is taken exactly as the double it is. The controllable canonical form of num/den
(the realisation the engine uses too) is built in mpmath at 200 significant digits, the
exponential of the augmented matrix is mpmath's expm at that precision ([[A T, B T], [0, 0]]
for the zero-order hold, [[A T, B T, 0], [0, 0, 1], [0, 0, 0]] for the first-order hold), and
the transfer function of the discrete model comes from the Faddeev-LeVerrier recursion, also at
200 digits. The eigenvalues of e^(A T) span at most e^(-20) ... e^(20) (the capabilities refuse
|pole| T above 20) and the degree is at most 6 here, so the recursion's worst loss, about
e^(40 k) for the k-th coefficient, leaves well over 60 correct digits. Each coefficient is
written as the 12 digits it shows (half to even); a numerator coefficient at most 1e-13 of the
largest as 0.0, the negligible entries every discretization cleans.

Cases
-----
A table of named cases (unstable plants whose small coefficients the floating-point recursion
loses, stable ones beside them, complex pairs, a pole at the origin, biproper plants, poles of
multiplicity up to four alone and beside far ones), then a sweep of 210 random plants for each
hold: degree 1 to 6, real poles and complex pairs with real parts in [-3, 3] (every pole stable
in half the plants, at least one unstable in the other half), coefficients rounded to six
significant digits, numerators of every degree up to the denominator's, and T so that
max |pole| T lies between 0.05 and 19.5, more of them above 5. Last, from a seed of its own, a
sweep of 40 random plants for each hold with a pole of multiplicity 2 to 4 (or a complex pair
repeated twice) on a grid of quarters, in two plants of three beside up to three far poles,
stable and unstable by turns, with max |pole| T between 2 and 19.5.

File format: tab-separated fields, lists as [a, b]:
    name  key  num  den  T  numz  denz
"""

import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath
from mpmath import mp, mpf
from shown_twelve import shown

mp.dps = 200

SEED = 20261217
NUMERATOR_ZERO = mpf(10) ** -13
SWEEP_PER_KEY = 210
CLUSTER_SEED = 20261218
CLUSTER_SWEEP_PER_KEY = 40
KEYS = ("ctrl_c2d_zoh", "ctrl_c2d_foh")


def trimmed(coefficients):
    out = list(coefficients)
    while len(out) > 1 and out[0] == 0:
        out.pop(0)
    return out


def realisation(num, den):
    """The controllable canonical form of num/den in mpf: A, B, C, D."""
    den = [mpf(x) for x in trimmed(den)]
    num = [mpf(x) for x in trimmed(num)]
    n = len(den) - 1
    a0 = den[0]
    den = [x / a0 for x in den]
    num = [mpf(0)] * (n + 1 - len(num)) + [x / a0 for x in num]
    D = num[0]
    A = mpmath.zeros(n, n)
    for j in range(n):
        A[0, j] = -den[j + 1]
    for i in range(1, n):
        A[i, i - 1] = 1
    B = mpmath.zeros(n, 1)
    B[0] = 1
    C = mpmath.matrix([[num[j + 1] - D * den[j + 1] for j in range(n)]])
    return A, B, C, D


def char_poly(Phi):
    n = Phi.rows
    coefficients = [mpf(1)]
    matrices = []
    M = mpmath.zeros(n, n)
    for k in range(1, n + 1):
        M = Phi * M + coefficients[-1] * mpmath.eye(n)
        matrices.append(M)
        coefficients.append(-sum((Phi * M)[i, i] for i in range(n)) / k)
    return coefficients, matrices


def discrete_tf(Phi, Bd, C, Dd):
    den, matrices = char_poly(Phi)
    num = [Dd * den[0]]
    for k, Mk in enumerate(matrices):
        num.append((C * Mk * Bd)[0, 0] + Dd * den[k + 1])
    return num, den


def hold(key, num, den, T):
    A, B, C, D = realisation(num, den)
    n = A.rows
    T = mpf(T)
    size = n + 1 if key == "ctrl_c2d_zoh" else n + 2
    M = mpmath.zeros(size, size)
    for i in range(n):
        for j in range(n):
            M[i, j] = A[i, j] * T
        M[i, n] = B[i] * T
    if key == "ctrl_c2d_foh":
        M[n, n + 1] = 1
    E = mpmath.expm(M)
    Phi = E[0:n, 0:n]
    if key == "ctrl_c2d_zoh":
        return discrete_tf(Phi, E[0:n, n], C, D)
    gamma1, gamma2 = E[0:n, n], E[0:n, n + 1]
    Bd = gamma1 - gamma2 + Phi * gamma2
    return discrete_tf(Phi, Bd, C, D + (C * gamma2)[0, 0])


def poles_of(den):
    """The roots of den; a repeated root, which polyroots cannot settle, through the eigenvalues of
    the companion matrix (then only as accurate as the pole-size margin needs)."""
    den = [mpf(x) for x in trimmed(den)]
    try:
        return mpmath.polyroots(den, maxsteps=400, extraprec=800)
    except mpmath.libmp.libhyper.NoConvergence:
        A, _, _, _ = realisation([1], den)
        return list(mpmath.eig(A, left=False, right=False))


def text(values):
    return "[" + ", ".join(repr(float(v)) for v in values) + "]"


def shown_text(values, tolerance=0):
    """The 12 digits each value shows; one at most `tolerance` of the largest shows 0.0."""
    largest = max(abs(v) for v in values)
    return text(0.0 if abs(v) <= tolerance * largest else shown(v) for v in values)


def shown_hold(numz, denz):
    """The texts of the normalised numz and denz as the answer shows them: the numerator's entries
    at most 1e-13 of its largest are 0.0, the negligible entries every discretization cleans."""
    return shown_text(numz, NUMERATOR_ZERO), shown_text(denz)


def row(name, key, num, den, T):
    numz, denz = hold(key, num, den, T)
    numz = [x / denz[0] for x in numz]
    denz = [x / denz[0] for x in denz]
    return "\t".join([name, key, text(num), text(den), repr(float(T)), *shown_hold(numz, denz)])


def expanded(real_roots, pairs=()):
    """The monic polynomial with these real roots and complex pairs re +- j im, its coefficients
    exact (as decimals written) until the final rounding to doubles."""
    coefficients = [Fraction(1)]
    factors = [[Fraction(1), -Fraction(str(r))] for r in real_roots]
    for re, im in pairs:
        re, im = Fraction(str(re)), Fraction(str(im))
        factors.append([Fraction(1), -2 * re, re * re + im * im])
    for factor in factors:
        product = [Fraction(0)] * (len(coefficients) + len(factor) - 1)
        for i, a in enumerate(coefficients):
            for j, b in enumerate(factor):
                product[i + j] += a * b
        coefficients = product
    return [float(c) for c in coefficients]


TABLE = [
    # Unstable plants with max |pole| T from 5 to 20, where the recursion in doubles drowns the
    # small coefficients: the reported input, more poles, complex pairs, integrators, biproper.
    ("unstable_cubic", [1], [1, 1, -4, -4], 9),
    ("unstable_cubic_numerator", [2, -1, 3], [1, 1, -4, -4], 5),
    ("unstable_one_of_three", [1], [1, 3, -1, -3], 6),
    ("unstable_pair_and_stable_pole", [1, 2], [1, 2, -2, 12], 5),
    ("unstable_pole_at_origin_too", [1], [1, -2, 0], 9),
    ("unstable_biproper", [1, 0, 3], [1, 2, -5, -6], 6),
    ("unstable_quartic", [1, 1], [1, 0, -5, 0, 4], 8),
    ("unstable_quintic_limit", [1], [1, 3, -5, -15, 4, 12], 6.6),
    ("stable_and_unstable_pairs", [1], [1, 0, 1, 0, 4], 7),
    ("unstable_fast_stable_slow", [1, 1], [1, -9.5, -5], 2),
    # Repeated and nearly repeated poles beside far ones: no residues to form a sum of modes from.
    ("unstable_double_pole", [1], [1, 0, -3, -2], 6),
    ("unstable_double_pole_unstable", [1, -1], [1, 1, -5, 3], 5),
    ("unstable_nearly_double_pole", [1], [1, 0.001, -2.999, -2.002], 6),
    ("unstable_triple_pole", [2, 1], [1, 5, 6, -4, -8], 6),
    ("unstable_double_integrator", [1], [1, -2, 0, 0], 9),
    ("repeated_pair_and_integrator", [1], [1, 2, 3, 2, 1, 0], 10),
    # Stable plants with poles spread far apart: their small coefficients are products of tiny
    # exponentials.
    ("stable_spread", [1], [1, 21, 20], 1),
    ("stable_spread_cubic", [1, 2], [1, 16.5, 39, 5], 1.2),
    ("stable_resonance_and_fast_pole", [1], [1, 19.2, 5, 96], 1),
    ("stable_documented_first_order", [1], [1, 1], 0.5),
    ("stable_double_integrator", [1], [1, 0, 0], 1),
    ("stable_repeated_pole", [1], [1, 3, 3, 1], 2),
    # Poles of multiplicity up to four, alone and beside far ones, whose single estimates a root
    # search leaves about eps^(1/m) apart (and polishing may leave one astray off the real axis).
    ("quadruple_pole_beside_quadruple_integrator", [1], expanded([-2] * 4 + [0] * 4), 4),
    ("unstable_quadruple_pole_stable_far_pole", [1, 2], expanded([1] * 4 + [-4]), 4),
    ("stable_quadruple_pole_fast_pole", [1, -1], expanded([-0.5] * 4 + [-6]), 3),
    ("stable_quadruple_pole_alone", [1], expanded([-3] * 4), 2),
    ("unstable_triple_pole_stable_double", [1, 0, -2], expanded([2] * 3 + [-1] * 2), 5),
    ("two_triple_poles", [3, 1], expanded([-1] * 3 + [2] * 3), 4),
    ("unstable_quadruple_pole_biproper", [1, 0, 0, 0, 0, 1], expanded([1.5] * 4 + [-2]), 5),
    ("repeated_complex_pair_unstable_pole", [1], expanded([3], [(-1, 2)] * 2), 4),
    ("stable_double_pole_fast_pole", [2, 1], expanded([-1] * 2 + [-10]), 1.5),
    ("nearly_quadruple_pole_unstable_far", [1], expanded([-2, -2.001, -1.999, -2.0005, 3]), 3),
]


def random_plant(rng, stable):
    n = rng.randint(1, 6)
    groups = []  # (real part, imaginary part or 0), a pair when the imaginary part is not 0
    count = 0
    while count < n:
        re = round(rng.uniform(-3, 3), 2)
        if stable:
            re = -abs(re) - 0.05
        im = round(rng.uniform(0.2, 3), 2) if n - count >= 2 and rng.random() < 0.35 else 0.0
        groups.append((re, im))
        count += 2 if im else 1
    if not stable and all(re <= 0 for re, _ in groups):
        groups[0] = (abs(groups[0][0]) + 0.05, groups[0][1])
    poles = []
    for re, im in groups:
        poles += [complex(re, im), complex(re, -im)] if im else [complex(re, 0)]
    coefficients = [complex(1)]
    for p in poles:
        coefficients = [a - p * b for a, b in zip(coefficients + [0], [0] + coefficients)]
    den = [float(f"{c.real:.6g}") for c in coefficients]
    m = rng.randint(0, n)
    num = [round(rng.uniform(-2, 2), 2) for _ in range(m + 1)]
    if num[0] == 0:
        num[0] = 1.0
    return num, den


def random_cluster_plant(rng, stable):
    """A pole of multiplicity 2 to 4 (or a complex pair repeated twice) on a grid of quarters, and
    in two plants of three up to three far poles, all stable or at least one unstable."""
    def place(low, high):
        value = rng.randint(low * 4, high * 4) / 4
        return -abs(value) - 0.25 if stable else value
    real_roots, pairs = [], []
    if rng.random() < 0.25:
        pairs = [(place(-2, 2), rng.randint(1, 8) / 4)] * 2
    else:
        real_roots = [place(-3, 3)] * rng.randint(2, 4)
    taken = list(real_roots) + [re for re, _ in pairs]
    if rng.random() < 2 / 3:
        for _ in range(rng.randint(1, 8 - len(real_roots) - 2 * len(pairs))):
            far = place(-5, 5)
            if all(abs(far - t) >= 1 for t in taken):
                real_roots.append(far)
                taken.append(far)
    if not stable and all(t <= 0 for t in taken):
        if pairs:
            pairs = [(abs(pairs[0][0]) + 0.25, pairs[0][1])] * 2
        else:
            real_roots = [abs(r) + 0.25 for r in real_roots]
    den = expanded(real_roots, pairs)
    num = [round(rng.uniform(-2, 2), 2) for _ in range(rng.randint(1, len(den)))]
    if num[0] == 0:
        num[0] = 1.0
    return num, den


def cluster_sweep(rng, key):
    rows = []
    while len(rows) < CLUSTER_SWEEP_PER_KEY:
        stable = len(rows) % 2 == 0
        num, den = random_cluster_plant(rng, stable)
        largest = max_pole_magnitude(den)
        if largest == 0:
            continue
        T = float(f"{float(rng.uniform(2, 19.5) / largest):.4g}")
        name = f"clusters/{key[9:]}/{'stable' if stable else 'unstable'}/{len(rows)}"
        rows.append(row(name, key, num, den, T))
    return rows


def max_pole_magnitude(den):
    return max(abs(p) for p in poles_of(den))


def sweep(rng, key):
    rows = []
    while len(rows) < SWEEP_PER_KEY:
        stable = len(rows) % 2 == 0
        num, den = random_plant(rng, stable)
        largest = max_pole_magnitude(den)
        if largest == 0:
            continue
        target = rng.uniform(5, 19.5) if rng.random() < 0.6 else rng.uniform(0.05, 5)
        T = float(f"{float(target / largest):.4g}")
        if largest * T > 19.9:
            continue
        rows.append(row(f"sweep/{key[9:]}/{'stable' if stable else 'unstable'}/{len(rows)}", key, num, den, T))
    return rows


def main():
    rng = random.Random(SEED)
    lines = [
        "# Written by tests/oracles/c2d_hold_golden.py (mpmath at 200 digits); do not edit by hand.",
        "# name\tkey\tnum\tden\tT\tnumz\tdenz",
    ]
    for name, num, den, T in TABLE:
        for key in KEYS:
            lines.append(row(f"table/{key[9:]}/{name}", key, num, den, T))
    for key in KEYS:
        lines += sweep(rng, key)
    cluster_rng = random.Random(CLUSTER_SEED)
    for key in KEYS:
        lines += cluster_sweep(cluster_rng, key)
    out = Path(__file__).resolve().parents[1] / "golden" / "control_c2d_holds.txt"
    out.write_text("\n".join(lines) + "\n")
    print(f"{len(lines) - 2} rows written to {out}", file=sys.stderr)


if __name__ == "__main__":
    main()
